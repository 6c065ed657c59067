#include "scanner/scan_outputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "airports/stand_file_locations.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text_files.h"
#include "platform/os/windows_paths.h"
#include "scanner/file_fingerprint.h"

namespace fs = std::filesystem;

namespace {

// The scan writes one or two files per add-on airport.
constexpr std::size_t kExpectedOutputs = 512;
// Between a listed name and its fingerprint.
constexpr char kFingerprintSeparator = '\t';

// Guards the three sets of this scan below; a leaf lock.
// Its place in the lock order: docs/locks.md.
std::mutex outputsMutex;
// The files written, by name, with the fingerprint of what they held then.
std::map<std::string, std::string> noted;
// The airports whose files the scan may write, and those whose files are the user's.
std::set<std::string> claimedAirports;
std::set<std::string> keptAirports;

std::vector<std::string> lf_existingNotedEntries() {
    std::vector<std::string> entries;
    const std::lock_guard lock(outputsMutex);
    for (const auto& [name, fingerprint] : noted) {
        std::error_code ignored;
        if (fs::is_regular_file(dataPaths.myThirdpartyFolder / name, ignored)) {
            entries.push_back(name + kFingerprintSeparator + fingerprint);
        }
    }
    return entries;
}

// A line of the list: the name, and the fingerprint when it has one.
std::pair<std::string_view, std::string_view> lf_splitListEntry(std::string_view entry) {
    const std::size_t separator = entry.find(kFingerprintSeparator);
    if (separator == std::string_view::npos) {
        return {entry, {}};
    }
    return {entry.substr(0, separator), entry.substr(separator + 1)};
}

// A listed file is the scan's to remove while it holds what the scan wrote;
// a name without a fingerprint (an older version's list) whatever it holds.
bool lf_isUnchangedOutput(const fs::path& file, std::string_view fingerprint) {
    std::error_code ignored;
    return fs::is_regular_file(fs::symlink_status(file, ignored)) &&
           (fingerprint.empty() || gf_fileFingerprint(file) == fingerprint);
}

// The airport's stand file or redirect in the folder, as Windows would open
// it; empty when there is none.
fs::path lf_existingAirportFile(const std::string& icao) {
    for (const fs::path& name : {gf_airportXmlPath(icao), gf_airportTxtPath(icao)}) {
        const fs::path file = platform::findIgnoringCase(dataPaths.myThirdpartyFolder, name.string());
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(file, ignored))) {
            return file;
        }
    }
    return {};
}

}  // namespace

void gf_removePreviousScanOutputs() {
    TextFileLines list{dataPaths.addonScanFilesList, {}};
    for (const std::string& entry : gf_readLines(list, kExpectedOutputs)) {
        const auto [name, fingerprint] = lf_splitListEntry(entry);
        const fs::path file = dataPaths.myThirdpartyFolder / fs::path(name).filename();
        if (!name.empty() && lf_isUnchangedOutput(file, fingerprint)) {
            gf_removeFile(file);
        }
    }
    gf_removeFile(dataPaths.addonScanFilesList);
    const std::lock_guard lock(outputsMutex);
    noted.clear();
    claimedAirports.clear();
    keptAirports.clear();
}

bool gf_claimThirdpartyAirport(const std::string& icao) {
    fs::path usersFile;
    {
        const std::lock_guard lock(outputsMutex);
        if (claimedAirports.contains(icao)) {
            return true;
        }
        usersFile = lf_existingAirportFile(icao);
        if (usersFile.empty()) {
            claimedAirports.insert(icao);
            return true;
        }
        if (!keptAirports.insert(icao).second) {
            return false;
        }
    }
    gf_writeLog(fmtlib::format("Kept the user's own {}: no stand file written for {}", usersFile.string(), icao));
    return false;
}

void gf_noteScanOutput(const std::string& fileName) {
    std::string fingerprint = gf_fileFingerprint(dataPaths.myThirdpartyFolder / fileName);
    const std::lock_guard lock(outputsMutex);
    noted.insert_or_assign(fileName, std::move(fingerprint));
}

std::vector<std::string> gf_notedStandFileStems() {
    std::vector<std::string> stems;
    const std::lock_guard lock(outputsMutex);
    for (const fs::path& file : gf_listXmlFiles(dataPaths.myThirdpartyFolder)) {
        if (noted.contains(file.filename().string())) {
            stems.push_back(file.stem().string());
        }
    }
    std::ranges::sort(stems);
    return stems;
}

bool gf_saveScanOutputs() { return gf_replaceTextLines(lf_existingNotedEntries(), dataPaths.addonScanFilesList); }
