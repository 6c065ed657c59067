#include "scanner/scan_outputs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "airports/stand_file_locations.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text_files.h"
#include "platform/os/path_text.h"
#include "platform/os/windows_paths.h"
#include "scanner/file_fingerprint.h"
#include "scanner/scanner_state.h"

namespace fs = std::filesystem;

namespace {

// The scan writes one or two files per add-on airport.
constexpr std::size_t kExpectedOutputs = 512;
// Between a listed name and its fingerprint.
constexpr char kFingerprintSeparator = '\t';

// The files recorded, by name, with the fingerprints of the texts written
// into them (a file written twice in a scan has two until the scan's end).
using RecordedFiles = std::map<std::string, std::set<std::string>>;

// Guards the three sets of this scan below and the saving of the list; a
// leaf lock. Its place in the lock order: docs/locks.md.
std::mutex outputsMutex;
RecordedFiles recorded;
// The airports whose files the scan may write, and those whose files are the user's.
std::set<std::string> claimedAirports;
std::set<std::string> keptAirports;

bool lf_saveList(const RecordedFiles& files) {
    std::vector<std::string> entries;
    for (const auto& [name, fingerprints] : files) {
        for (const std::string& fingerprint : fingerprints) {
            entries.push_back(name + kFingerprintSeparator + fingerprint);
        }
    }
    return gf_replaceTextLines(entries, dataPaths.addonScanFilesList);
}

void lf_logUnsavedList() {
    gf_writeLog(fmtlib::format("Could not save {}", platform::utf8FromPath(dataPaths.addonScanFilesList)));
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

// What a scan killed while writing the listed file left beside it: the
// file under its temporary name, whatever it holds. The scan records a file
// in the list before it writes the temporary, so every temporary it leaves
// is of a listed name; a file of any other name is the user's.
void lf_removeLeftTemporary(const fs::path& file) {
    const fs::path temporary = gf_replacementTemporary(file);
    if (lf_isUnchangedOutput(temporary, {})) {
        gf_removeFile(temporary);
    }
}

// The airport's stand file or redirect in the folder, as Windows would open
// it; empty when there is none.
fs::path lf_existingAirportFile(const std::string& icao) {
    for (const fs::path& name : {gf_airportXmlPath(icao), gf_airportTxtPath(icao)}) {
        const fs::path file = platform::findIgnoringCase(dataPaths.myThirdpartyFolder, platform::utf8FromPath(name));
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(file, ignored))) {
            return file;
        }
    }
    return {};
}

// The recorded files that exist, each with the fingerprint of what it holds
// when that is one of the texts recorded for it, or with all of them when
// it cannot be read now.
RecordedFiles lf_existingRecordedFiles(RecordedFiles files) {
    RecordedFiles existing;
    for (auto& [name, fingerprints] : files) {
        const fs::path file = dataPaths.myThirdpartyFolder / platform::pathFromUtf8(name);
        std::error_code ignored;
        if (!fs::is_regular_file(file, ignored)) {
            continue;
        }
        std::string now = gf_fileFingerprint(file);
        if (now.empty()) {
            existing.emplace(name, std::move(fingerprints));
        } else if (fingerprints.contains(now)) {
            existing[name].insert(std::move(now));
        }
    }
    return existing;
}

}  // namespace

void gf_removePreviousScanOutputs() {
    TextFileLines list{dataPaths.addonScanFilesList, {}};
    for (const std::string& entry : gf_readLines(list, kExpectedOutputs)) {
        const auto [name, fingerprint] = lf_splitListEntry(entry);
        const fs::path file = dataPaths.myThirdpartyFolder / platform::pathFromUtf8(name).filename();
        if (!file.has_filename()) {
            continue;  // a line without a name
        }
        if (lf_isUnchangedOutput(file, fingerprint)) {
            gf_removeFile(file);
        }
        lf_removeLeftTemporary(file);
    }
    bool saved = false;
    {
        const std::lock_guard lock(outputsMutex);
        recorded.clear();
        claimedAirports.clear();
        keptAirports.clear();
        saved = lf_saveList(recorded);
    }
    if (!saved) {
        lf_logUnsavedList();
    }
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
        addonAirportFound = true;  // found, though its file stays the user's
        if (!keptAirports.insert(icao).second) {
            return false;
        }
    }
    gf_writeLog(fmtlib::format("Kept the user's own {}: no stand file written for {}",
                               platform::utf8FromPath(usersFile), icao));
    return false;
}

bool gf_recordScanOutput(const std::string& fileName, std::string_view text) {
    const std::string fingerprint = gf_textFingerprint(text);
    {
        const std::lock_guard lock(outputsMutex);
        std::set<std::string>& fingerprints = recorded[fileName];
        if (!fingerprints.insert(fingerprint).second || lf_saveList(recorded)) {
            return true;
        }
        // Not on disk: a later record of the same text must save it again.
        fingerprints.erase(fingerprint);
        if (fingerprints.empty()) {
            recorded.erase(fileName);
        }
    }
    gf_writeLog(
        fmtlib::format("Could not save {}, so {} is not written", platform::utf8FromPath(dataPaths.addonScanFilesList),
                       platform::utf8FromPath(dataPaths.myThirdpartyFolder / platform::pathFromUtf8(fileName))));
    return false;
}

std::vector<std::string> gf_recordedStandFileStems() {
    std::vector<std::string> stems;
    const std::lock_guard lock(outputsMutex);
    for (const fs::path& file : gf_listXmlFiles(dataPaths.myThirdpartyFolder)) {
        if (recorded.contains(platform::utf8FromPath(file.filename()))) {
            stems.push_back(platform::utf8FromPath(file.stem()));
        }
    }
    std::ranges::sort(stems);
    return stems;
}

void gf_saveScanOutputs() {
    RecordedFiles files;
    {
        const std::lock_guard lock(outputsMutex);
        files = recorded;
    }
    if (!lf_saveList(lf_existingRecordedFiles(std::move(files)))) {
        lf_logUnsavedList();
    }
}
