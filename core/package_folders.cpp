/*
 * Finds the packages folder and install sub-folders of the simulator that SIM_CHOICE selects.
 * gf_findPackagesFolder tries the Steam packages folder first, then the folder that UserCfg.opt
 * names, where UserCfg.opt is looked for in four candidate locations. A folder is accepted only
 * when isValidPackagesFolder finds it together with its Community and official sub-folders. Every
 * existence test goes through lf_isExisting.
 */
#include "core/package_folders.h"

#include <array>
#include <system_error>

#include "core/data_paths.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/strings.h"
#include "core/text_conversion.h"
#include "core/text_files.h"
#include "platform/os/path_text.h"
#include "platform/os/windows_paths.h"

namespace {

// Where the Steam edition keeps UserCfg.opt when it runs through the Xbox app.
constexpr std::string_view kFlightDashboardFamily = "Microsoft.FlightDashboard_8wekyb3d8bbwe";
// UserCfg.opt is a few hundred lines long.
constexpr std::size_t kUserCfgExpectedLines = 512;

// The paths tested here come from the user's and the simulator's files: one
// that the file system cannot even look up (an element longer than a name
// may be, say) exists no more than a missing one, and is logged.
bool lf_isExisting(const std::filesystem::path& path) {
    // An empty path, as a failed search returns, counts as absent without asking the file system,
    // so no lookup and no log line happen for it.
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // A lookup error counts as absence once logged, so callers move on to their next candidate
    // instead of failing.
    if (error) {
        gf_writeLogPlain(fmtlib::format("Cannot look up '{}': {}", platform::utf8FromPath(path), error.message()));
        return false;
    }
    return exists;
}

}  // namespace

bool gf_msfs2024Selected() { return SIM_CHOICE.value == "MSFS 2024"; }

std::string_view storePackageFamilyName() {
    return gf_msfs2024Selected() ? "Microsoft.Limitless_8wekyb3d8bbwe" : "Microsoft.FlightSimulator_8wekyb3d8bbwe";
}

std::string_view steamFolderName() {
    return gf_msfs2024Selected() ? "Microsoft Flight Simulator 2024" : "Microsoft Flight Simulator";
}

std::string_view officialFolderName() {
    return gf_msfs2024Selected() ? kOfficial2024FolderName : kOfficialFolderName;
}

std::filesystem::path findUserCfgOpt() {
    const std::filesystem::path local = gf_getLocalAppDataPath();
    const std::filesystem::path roaming = gf_getAppDataPath();
    struct Candidate {
        std::filesystem::path path;
        std::string_view kind;
    };
    const std::array<Candidate, 4> candidates = {{
        {platform::windowsPath(local,
                               "Packages\\" + std::string(storePackageFamilyName()) + "\\LocalCache\\UserCfg.opt"),
         "Store"},
        {platform::windowsPath(roaming, std::string(steamFolderName()) + "\\UserCfg.opt"), "Steam1"},
        {platform::windowsPath(local, "Packages\\" + std::string(kFlightDashboardFamily) + "\\LocalCache\\UserCfg.opt"),
         "Steam2"},
        {platform::windowsPath(local, "MSFSPackages\\UserCfg.opt"), "Boxed"},
    }};
    // Candidates are tried in the order Store, Steam1, Steam2, Boxed; each miss is logged with its
    // kind and path before the next one is tried.
    for (const Candidate& candidate : candidates) {
        if (lf_isExisting(candidate.path)) {
            return candidate.path;
        }
        gf_writeLogPlain(
            fmtlib::format("MSFS detection, no {}:{}", candidate.kind, platform::utf8FromPath(candidate.path)));
    }
    // With no candidate present, the Boxed path is still returned; readInstalledPackagesPath then
    // finds it missing and logs that no UserCfg.opt was found.
    return candidates.back().path;
}

std::filesystem::path steamPackagesFolder() {
    std::filesystem::path folder =
        platform::windowsPath(gf_getAppDataPath(), std::string(steamFolderName()) + "\\Packages");
    if (!lf_isExisting(folder)) {
        return {};
    }
    gf_writeLogPlain(fmtlib::format("Steam packages:{}", platform::utf8FromPath(folder)));
    return folder;
}

std::string installedPackagesPathText(const std::vector<std::string>& userCfgLines) {
    for (const std::string& line : userCfgLines) {
        // The first line holding the key wins, whatever else it holds; gf_unquote takes its quoted
        // text.
        if (line.find("InstalledPackagesPath") != std::string::npos) {
            return gf_unquote(line);
        }
    }
    return {};
}

std::filesystem::path readInstalledPackagesPath() {
    TextFileLines userCfg{findUserCfgOpt(), {}};
    if (!lf_isExisting(userCfg.path)) {
        gf_writeLogPlain("No UserCfg.opt found?");
        return {};
    }
    const std::string text = installedPackagesPathText(gf_readLines(userCfg, kUserCfgExpectedLines));
    std::filesystem::path folder = platform::windowsPath(text);
    if (!lf_isExisting(folder)) {
        folder.clear();
    }
    gf_writeLogPlain(fmtlib::format("UserCfg.opt: InstalledPackagesPath={}",
                                    folder.empty() ? std::string("???") : platform::utf8FromPath(folder)));
    return folder;
}

bool isValidPackagesFolder(const std::filesystem::path& folder) {
    // The && stops at the first missing folder, so the later case-insensitive lookups are skipped.
    return lf_isExisting(folder) && lf_isExisting(platform::findIgnoringCase(folder, kCommunityFolderName)) &&
           lf_isExisting(platform::findIgnoringCase(folder, officialFolderName()));
}

std::filesystem::path gf_findPackagesFolder() {
    // An existing, valid Steam folder means UserCfg.opt is never read; an empty path from
    // steamPackagesFolder fails the check and falls through.
    if (std::filesystem::path steam = steamPackagesFolder(); isValidPackagesFolder(steam)) {
        return steam;
    }
    if (std::filesystem::path installed = readInstalledPackagesPath(); isValidPackagesFolder(installed)) {
        return installed;
    }
    return {};
}

std::string gf_storedInstallPath() {
    return gf_msfs2024Selected() ? MSFS_2024_INSTALL_PATH.value.load() : MSFS_INSTALL_PATH.value.load();
}

std::filesystem::path gf_simInstallPath(std::string_view subFolder) {
    const std::string installPath = gf_storedInstallPath();
    if (installPath.empty()) {
        // With no stored install path, the sub-folder comes back as a relative path, which
        // resolves against the working folder.
        return platform::pathFromUtf8(subFolder);
    }
    return platform::findIgnoringCase(platform::windowsPath(installPath), subFolder);
}
