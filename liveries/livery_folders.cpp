/*
 * Builds the list of folders a liveries scan walks. In manual mode it takes the non-empty lfolder
 * settings and throws when none is set. In automatic mode it looks in the simulator's Community
 * folder: AI_PACKAGE_SELECTOR's value gives the order of the AIG, FSLTL and JF detectors, and the
 * user-aitraffic detector runs last. Each detector appends at most one folder, so the list follows
 * that order.
 */
#include "liveries/livery_folders.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/log.h"
#include "core/package_folders.h"
#include "core/settings.h"
#include "core/strings.h"
#include "platform/os/path_text.h"
#include "platform/os/windows_paths.h"

namespace {

// Code of the UserErrorException thrown when no lfolder setting is filled in.
constexpr int kNoLiveryFolderCode = 48;
// Only the capacity reserved; nothing stops more folders from being added.
constexpr std::size_t kMaxLiveryFolders = 10;

using Detector = void (*)(const std::filesystem::path&, LiveryFolders&);

void lf_detectPackage(const std::filesystem::path& community, LiveryFolders& folders,
                      std::initializer_list<std::string_view> packageNames, std::string_view label) {
    // The first entry in sorted order whose name holds a package name wins; names holding "_CVT_"
    // are passed over. With no match nothing is added or logged.
    for (const auto& entry : platform::sortedFolderEntries(community)) {
        const std::string name = platform::utf8FromPath(entry.path().filename());
        const auto holds = [&name](std::string_view part) { return name.find(part) != std::string::npos; };
        if (!holds("_CVT_") && std::ranges::any_of(packageNames, holds)) {
            gf_writeLogPlain(
                fmtlib::format("Automatic {} scan found folder: '{}'", label, platform::utf8FromPath(entry.path())));
            folders.push_back(entry.path());
            return;
        }
    }
}

// The detector of a package name of AI_PACKAGE_SELECTOR's choices.
Detector lf_detectorNamed(std::string_view name) {
    // Exact, case-sensitive names; anything else throws.
    if (name == "AIG") {
        return detectAigFolder;
    }
    if (name == "FSLTL") {
        return detectFsltlFolder;
    }
    if (name == "JF") {
        return detectJfFolder;
    }
    throw std::runtime_error(fmtlib::format("{} not set", AI_PACKAGE_SELECTOR.name));
}

}  // namespace

void detectAigFolder(const std::filesystem::path& community, LiveryFolders& folders) {
    lf_detectPackage(community, folders, {"aig-aitraffic-oci"}, "AIG");
}

void detectFsltlFolder(const std::filesystem::path& community, LiveryFolders& folders) {
    lf_detectPackage(community, folders, {"fsltl-traffic-base"}, "FSLTL");
}

void detectJfFolder(const std::filesystem::path& community, LiveryFolders& folders) {
    lf_detectPackage(community, folders, {"justflight-aircraft-traffic-fleet", "justflight-fstraffic-module"}, "JF");
}

void detectUserAitrafficFolder(const std::filesystem::path& community, LiveryFolders& folders) {
    lf_detectPackage(community, folders, {"user-aitraffic"}, "user-aitraffic");
}

void getLiveryFolders(LiveryFolders& folders) {
    folders.clear();
    folders.reserve(kMaxLiveryFolders);
    // Manual mode: settings are taken in their order, empty ones skipped.
    if (!LIG_AUTOMATIC.value) {
        for (const StringParameter& setting : lfolder) {
            if (const std::string folder = setting.value; !folder.empty()) {
                folders.push_back(platform::windowsPath(folder));
            }
        }
        if (folders.empty()) {
            throw qrx::UserErrorException(
                kNoLiveryFolderCode,
                "Set lfolder parameter(-s) to your liveries first, see Manual 5.1 (or check Liveries automatic)");
        }
        return;
    }
    // Without an install path there is no Community folder to look in.
    if (gf_storedInstallPath().empty()) {
        // Returns with no folders, which the scan reports as finding no liveries.
        return;
    }
    const std::filesystem::path community = gf_simInstallPath(kCommunityFolderName);
    const std::string order = AI_PACKAGE_SELECTOR.value;
    // The value must equal one of the selector's items exactly; otherwise the run fails here
    // before any folder is searched.
    if (std::ranges::find(AI_PACKAGE_SELECTOR.items, order) == AI_PACKAGE_SELECTOR.items.end()) {
        throw std::runtime_error(fmtlib::format("{} not set", AI_PACKAGE_SELECTOR.name));
    }
    // The choices name the three packages in their order: "AIG, FSLTL, JF".
    for (const std::string& name : gf_splitComma(order)) {
        lf_detectorNamed(name)(community, folders);
    }
    // Checked in both automatic orders and always placed after the three packages.
    detectUserAitrafficFolder(community, folders);
}
