/*
 * Prepares a run: it reads the saved parameters, picks the simulator, makes the data folders,
 * checks for updates unless a restart was requested, reads the aircraft database once per program
 * and the airport list each time, sets the packages path and reports whether RealTraffic is
 * installed. initProgram runs these steps in a fixed order because later steps read what earlier
 * ones set, e.g. msfs2020Selected decides which path is stripped and shown. A packages path that
 * is neither saved nor found ends the start-up with a user error.
 */
#include "run/init_program.h"

#include <array>
#include <filesystem>
#include <string>

#include "airports/airport_list.h"
#include "airports/airports_state.h"
#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/package_folders.h"
#include "core/parameters_file.h"
#include "core/settings.h"
#include "core/text_conversion.h"
#include "liveries/dbase_file.h"
#include "platform/os/path_text.h"
#include "run/closing_down.h"
#include "run/main_loop.h"
#include "run/program_start.h"
#include "run/run_state.h"
#include "run/updater.h"
#include "simlink/simlink_state.h"
#include "traffic/stands/user_stand.h"
#include "ui/controls.h"
#include "ui/radius.h"
#include "ui/status/control_texts.h"
#include "ui/status/main_window.h"
#include "ui/status/message_line.h"
#include "ui/status/window_updates.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNoPackagesFolderError = 150;
constexpr std::string_view kCommunityFolder = "Community";
const fs::path kRealTrafficProgramFile = "RealTraffic.jar";

// The aircraft database is read once per program; a restarted worker keeps
// it.
bool databaseRead = false;

void lf_makeFolder(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // A status error other than a missing folder is thrown; a missing folder reads as no directory
    // and is created together with its parents.
    if (error && error != std::errc::no_such_file_or_directory) {
        throw fs::filesystem_error("status", folder, error);
    }
    if (!fs::is_directory(status)) {
        fs::create_directories(folder);
    }
}

// The 2020 path parameter when that simulator is chosen, else the 2024 one; the reading, stripping
// and saving of the packages path all go to it.
StringParameter& lf_selectedPackagesPath() { return msfs2020Selected ? MSFS_INSTALL_PATH : MSFS_2024_INSTALL_PATH; }

// The packages path of the selected simulator, shown; when it is empty the
// simulator's own is looked for.
void lf_setPackagesPath() {
    StringParameter& selected = lf_selectedPackagesPath();
    // ALL_INSTALL_PATH is the shown field; the selected simulator's own parameter stays the one
    // that is saved.
    ALL_INSTALL_PATH.value = selected.value.load();
    gf_enableControl(ALL_INSTALL_PATH, true);
    gf_setTbText(ALL_INSTALL_PATH);
    if (!ALL_INSTALL_PATH.value.empty()) {
        return;
    }
    // Only an empty saved path leads here; a found folder is saved, so the next start reads it
    // instead of searching.
    const fs::path found = gf_findPackagesFolder();
    if (found.empty()) {
        throw qrx::UserErrorException(
            kNoPackagesFolderError,
            "No install path detected, type full path to your Community folder above, and press Enter");
    }
    selected.setValueAndSave(platform::utf8FromPath(found));
    ALL_INSTALL_PATH.value = platform::utf8FromPath(found);
    gf_setTbText(ALL_INSTALL_PATH);
}

void lf_detectRealTraffic() {
    const bool installed = fs::exists(gf_getAppDataPath() / kRealTrafficFolderName / kRealTrafficProgramFile);
    realTrafficOnThisPc = installed;
    gf_showMessage(fmtlib::format("RealTraffic {}detected at this PC", installed ? "" : "not "), true);
}

}  // namespace

void initProgram() {
    gf_installUserStandHooks();
    gf_readParameters();
    // The simulator choice decides the next steps already, so the flag is
    // taken from the settings just read, not from the previous start-up.
    msfs2020Selected = SIM_CHOICE.value == "MSFS 2020";
    gf_repaint(WindowRegion::StatusBlock);
    // Runs before the path is shown, so a saved path ending in the Community folder is first cut
    // back to its parent.
    stripCommunitySuffix(lf_selectedPackagesPath());
    prepareDataFolders();
    userMaxLiveSel = static_cast<std::uint32_t>(MAX_LIVE_SEL.value.load());
    userLearnSoft = LEARN_SOFT.value.load();
    // A restarted run skips the update check that the first start made.
    if (!restartRequested) {
        checkForUpdates();
    }
    prepareControls();
    // The working folder at start-up is saved as the program's install path.
    PROGRAM_INSTALL_PATH.value = platform::utf8FromPath(fs::current_path());
    PROGRAM_INSTALL_PATH.save();
    gf_setCurrentWeekSlot();
    // Only the first initProgram of the program reads the database; later ones keep what it read.
    if (!databaseRead) {
        gf_readDbase();
        databaseRead = true;
    }
    gf_readAirports(dataPaths.airportListFile);
    lf_setPackagesPath();
    gf_repaint(WindowRegion::ControlPanel);
    lf_detectRealTraffic();
    manualRadiusNm = RANGE.value.load();
    // Last, so that no message of the start-up hides it at once.
    if (const std::string notice = gf_takeParametersNotice(); !notice.empty()) {
        gf_showMessage(notice, false);
    }
}

void prepareDataFolders() {
    // Below the working folder, in the order they are made.
    for (const fs::path* folder :
         {&dataPaths.outputFolder, &dataPaths.infoFolder, &dataPaths.errorsFolder, &dataPaths.airportsFolder,
          &dataPaths.learnedFolder, &dataPaths.learnedStockFolder, &dataPaths.learnedSimaddonFolder,
          &dataPaths.learnedThirdpartyFolder, &dataPaths.mySimaddonFolder, &dataPaths.myThirdpartyFolder,
          &dataPaths.myRegcodesFolder}) {
        lf_makeFolder(*folder);
    }
    // Two older regcodes files in the input folder are deleted when present; a missing one is no
    // error.
    for (const fs::path& file :
         {dataPaths.inputFolder / "AIG-regcodes0.xml", dataPaths.inputFolder / "AIG-regcodes00.xml"}) {
        if (fs::exists(file)) {
            fs::remove(file);
        }
    }
}

void stripCommunitySuffix(StringParameter& packagesPath) {
    constexpr std::size_t kMinimumLength = 10;  // a separator and "Community"
    std::string path = packagesPath.value;
    // suffixStart is where the separator before "Community" must sit: "D:\Packages\Community" has
    // 21 characters, so it is 21 - 10 = 11, the second backslash; std::min keeps it at 0 for
    // shorter paths, which return below before any indexing.
    const std::size_t suffixStart = path.size() - std::min(path.size(), kCommunityFolder.size() + 1);
    if (path.size() < kMinimumLength || !path.ends_with(kCommunityFolder) ||
        (path[suffixStart] != '\\' && path[suffixStart] != '/')) {
        return;
    }
    // Only the separator and "Community" go, so "D:\Packages\Community" becomes "D:\Packages"; a
    // path that is only "/Community" becomes empty, which lf_setPackagesPath treats as unset.
    path.erase(suffixStart);
    packagesPath.setValueAndSave(path);
}
