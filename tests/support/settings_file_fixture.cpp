/*
 * Puts the program's settings, the parameters file path and the main window's message line into a
 * known state for tests of the parameters file. The fixture's constructor points parametersPath at
 * Vantrel/parameters.xml below log.folder() and resets everything. The destructor puts the saved
 * path back and resets again, so the next test starts from defaults whatever this one changed.
 * writeEntries and fileEntries write and read that file as a parameters root holding parameter
 * nodes with name and value attributes.
 */
#include "support/settings_file_fixture.h"

#include <pugixml.hpp>

#include <mutex>

#include "core/data_paths.h"
#include "core/parameters_file.h"
#include "core/parameters_store.h"
#include "core/parameters_xml.h"
#include "core/settings.h"
#include "platform/os/path_text.h"
#include "ui/status/main_window.h"

namespace test {

// Sets every setting in each of the six groups to its defaultValue, then the values the file does
// not hold, then the traffic radius in both units.
void resetSettingsToDefaults() {
    const ParameterGroups groups = gf_parameterGroups();
    const auto reset = [](const auto& settings) {
        for (auto* setting : settings) {
            setting->value = setting->defaultValue;
        }
    };
    reset(groups.switches);
    reset(groups.checkBoxes);
    reset(groups.numbers);
    reset(groups.shownNumbers);
    reset(groups.texts);
    reset(groups.shownTexts);
    // The controls whose values the file does not keep.
    for (auto* text : {&ALL_INSTALL_PATH, &CALLSIGN_2_OBJECTID}) {
        text->value = text->defaultValue;
    }
    parking_percentage.value = parking_percentage.defaultValue;
    MAX_FIT_FL.value = MAX_FIT_FL.defaultValue;
    // Both units are set together so that they agree: 40 nm × 1852 m = 74080 m.
    trafficRadiusNm = 40.0;
    trafficRadiusMeters = 74080;
}

// Takes messageMutex, so the three fields change together for any reader that holds the same lock;
// a stamp of 0 goes with the empty texts.
void clearMessageLine() {
    const std::lock_guard lock(MainWindow::messageMutex);
    MainWindow::messageText.clear();
    MainWindow::errorText.clear();
    MainWindow::messageStamp = 0;
}

// savedParametersPath_ copies the global before the body overwrites it, so the destructor can
// restore it.
SettingsFileTest::SettingsFileTest()
    : path(log.folder() / "Vantrel" / "parameters.xml"), savedParametersPath_(parametersPath) {
    parametersPath = platform::utf8FromPath(path);
    resetSettingsToDefaults();
    gf_forgetShownSaveFailure();
    clearMessageLine();
}

SettingsFileTest::~SettingsFileTest() {
    parametersPath = savedParametersPath_;
    resetSettingsToDefaults();
    gf_forgetShownSaveFailure();
    clearMessageLine();
}

// Writes one node per pair, in the given order; a duplicate name gives two nodes. The parent
// folder is created first because Vantrel does not exist yet below the log folder. A failed save
// throws.
void SettingsFileTest::writeEntries(const std::vector<std::pair<std::string, std::string>>& entries) const {
    pugi::xml_document document;
    const pugi::xml_node root = document.append_child("parameters");
    for (const auto& [name, value] : entries) {
        gf_appendParameterNode(root, name, value);
    }
    std::filesystem::create_directories(path.parent_path());
    if (!document.save_file(path.c_str())) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A failed load counts as a non-fatal test failure and yields no entries. A missing attribute
// reads as an empty string.
std::vector<std::pair<std::string, std::string>> SettingsFileTest::fileEntries() const {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto entry : document.child("parameters").children("parameter")) {
        entries.emplace_back(entry.attribute("name").value(), entry.attribute("value").value());
    }
    return entries;
}

// The first entry with the name wins; "<absent>" tells a missing key apart from an empty value.
std::string SettingsFileTest::fileValue(const std::string& key) const {
    for (const auto& [name, value] : fileEntries()) {
        if (name == key) {
            return value;
        }
    }
    return "<absent>";
}

}  // namespace test
