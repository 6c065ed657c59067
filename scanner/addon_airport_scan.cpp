/*
 * Runs the add-on airport scan and its follow-up. gf_scanAddonAirports empties or creates the TBLO
 * folder and builds the folder list. runAirportScan then searches each existing folder, writes the
 * shared scan log to its file and, unless stopped, walks the recorded stand file stems. In that
 * last step, one airport's generated file from one publisher is removed. Files of airports that
 * gf_checkOfflineLearning accepts and whose XML has no publisher details are copied into the TBLO
 * folder, whose entry count becomes tbloFileCount. The results live in shared state:
 * addonAirportFound, tbloFileCount, ScanLog under its mutex, airportNames and simulatorKind.
 */
#include "scanner/addon_airport_scan.h"

#include <filesystem>
#include <system_error>

#include "airports/airport_list.h"
#include "airports/airports_state.h"
#include "airports/stand_file_downloads.h"
#include "airports/stand_file_locations.h"
#include "airports/stand_file_publisher.h"
#include "core/core_state.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/meta_block.h"
#include "core/package_folders.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/strings.h"
#include "liveries/report_files.h"
#include "platform/os/file_copy.h"
#include "platform/os/path_text.h"
#include "scanner/airport_folder_search.h"
#include "scanner/scan_log.h"
#include "scanner/scan_outputs.h"
#include "scanner/scanner_state.h"
#include "ui/status/main_window.h"
#include "ui/status/message_line.h"
#include "ui/status/parameter_controls.h"
#include "ui/status/window_updates.h"

namespace fs = std::filesystem;

namespace {

// The maker's mailbox for the stand files of TBLO.
constexpr std::string_view kOfflineLearningMailbox = "support@vantrel.example";
// A scan writes a few lines per airport; room for a large Community folder.
constexpr std::size_t kScanLogExpectedLines = 2048;
// Its generated stand files are replaced by the archived one of its maker.
constexpr std::string_view kReplacedAirport = "KMCI";
// Compared with what gf_readPublisher reads from that airport's XML; only an exact match removes
// the file.
constexpr std::string_view kReplacedAirportPublisher = "TropicalSim";

void lf_prepareTbloFolder() {
    const fs::path& tblo = dataPaths.unrecognisedBglFolder;
    // Emptied or created so the scan starts with no copies left from an earlier one.
    if (gf_pathExists(tblo)) {
        gf_cleanFolder(tblo);
    } else {
        gf_createFolders(tblo);
    }
}

// Writes the scan log's lines and empties it; every worker has ended.
void lf_writeScanLog() {
    std::vector<std::string> lines;
    {
        // The lines are swapped out under the lock, which leaves ScanLog empty, and are then
        // written to the file without holding the lock.
        const std::lock_guard lock(ScanLog.mutex);
        lines.swap(ScanLog.lines);
    }
    std::error_code ignored;
    // The log's folder is created when it is missing; a failure here is ignored.
    fs::create_directories(dataPaths.airportsScanLogFile.parent_path(), ignored);
    gf_writeLines(lines, dataPaths.airportsScanLogFile);
    gf_writeLogPlain(platform::utf8FromPath(dataPaths.airportsScanLogFile) + " written");
}

// A generated stand file of a known publisher whose airport suits off-line learning.
void lf_copyForOfflineLearning(const std::string& icao, const fs::path& xml) {
    // The copy keeps the same relative XML path under the TBLO folder as the file has under the
    // third-party folder.
    const fs::path copy = dataPaths.unrecognisedBglFolder / gf_airportXmlPath(icao);
    // A true result from the copy takes the logged failure path, and the XML is left in place.
    if (platform::copyFileReplacing(xml, copy)) {
        gf_writeLog(
            fmtlib::format("'{}' failed to copy '{}'", platform::utf8FromPath(xml), platform::utf8FromPath(copy)));
        return;
    }
    gf_writeLogPlain(fmtlib::format("{} copied to {}", icao, platform::utf8FromPath(copy)));
    // The XML is removed only when the airport's txt file is also in the third-party folder.
    if (gf_pathExists(dataPaths.myThirdpartyFolder / gf_airportTxtPath(icao))) {
        gf_removeFile(xml);  // the redirect to the archived file stays
    }
}

}  // namespace

void gf_scanAddonAirports() {
    gf_showMessage("Scanning for addon airports ...", false);
    gf_writeLogPlain(
        fmtlib::format("\n++++++++++++++++++++++++ airports scan {} starts +++++++++++++++++++++++++++++", ""));
    // Reset so that runAirportScan returns only what this scan finds.
    addonAirportFound = false;
    lf_prepareTbloFolder();
    const std::vector<std::string> folders = collectScanFolders();
    gf_readAirportNames();
    const bool msfs2024 = gf_msfs2024Selected();
    if (!msfs2024) {
        gf_cleanFolder(dataPaths.mySimaddonFolder);  // in MSFS 2024 the start-up's updater fills it
    }
    gf_removePreviousScanOutputs();  // the user's own stand files stay
    // Set before runAirportScan so it is in place for the whole search.
    simulatorKind = msfs2024 ? "MSFS2024" : "MSFS";  // for every stand file of the scan
    bool found = false;
    try {
        // Scan outputs are saved on both paths; the rethrow lets the error reach the worker's
        // catch.
        found = runAirportScan(folders);
    } catch (...) {
        gf_saveScanOutputs();  // what was written is still the scan's to remove
        throw;
    }
    gf_saveScanOutputs();
    // Only a scan that was not stopped clears SCAN_AIRPORTS, so the setting stays set after a
    // stopped scan.
    if (!gf_stopFlagSet()) {
        if (!found) {
            gf_showMessage("Warning: Scan has not found any add-on airports", true);
        }
        SCAN_AIRPORTS.value = false;
        SCAN_AIRPORTS.save();
        gf_setCheckBox(SCAN_AIRPORTS);
        gf_repaint(WindowRegion::ControlPanel);
    }
    airportNames.clear();
    // The empty TBLO folder is removed here; finishAirportScan may already have removed it, which
    // the existence check covers.
    if (gf_pathExists(dataPaths.unrecognisedBglFolder) &&
        gf_countDirectoryEntries(dataPaths.unrecognisedBglFolder) == 0) {
        fs::remove(dataPaths.unrecognisedBglFolder);
    }
    gf_repaint(WindowRegion::StatusBlock);
    gf_writeLogPlain("-------------------------- airports scan ends    ----------------------------\n");
}

std::vector<std::string> collectScanFolders() {
    std::vector<std::string> folders;
    // With no stored install path the list is empty, so runAirportScan logs a count of 0 and
    // searches nothing.
    if (gf_storedInstallPath().empty()) {
        return folders;  // never the working folder's own Official or Community
    }
    // MSFS 2024 gives one folder, Community; otherwise there are two, Official first and then
    // Community.
    if (!gf_msfs2024Selected()) {
        folders.push_back(platform::utf8FromPath(gf_simInstallPath(kOfficialFolderName)));
    }
    folders.push_back(platform::utf8FromPath(gf_simInstallPath(kCommunityFolderName)));
    return folders;
}

bool runAirportScan(const std::vector<std::string>& folders) {
    gf_writeLogPlain(fmtlib::format("The scan will search {} folder{}", folders.size(),
                                    gf_pluralSuffix(static_cast<std::int64_t>(folders.size()))));
    std::error_code error;
    // A failed removal is only logged, and the scan goes on.
    fs::remove(dataPaths.airportsScanLogFile, error);
    if (error) {
        gf_writeLogPlain("problems with removing previous files (maybe still open?)");
    }
    // Zeroed here and set in finishAirportScan from the TBLO folder's entry count.
    tbloFileCount = 0;
    {
        const std::lock_guard lock(ScanLog.mutex);
        ScanLog.lines.clear();  // what a scan that failed may have left
        ScanLog.lines.reserve(kScanLogExpectedLines);
    }
    scanFolderChecked(folders);
    lf_writeScanLog();
    gf_clearMessage();
    // A stopped scan skips the follow-up but still returns addonAirportFound.
    if (!gf_stopFlagSet()) {
        finishAirportScan(gf_recordedStandFileStems());  // never the user's own files
    }
    if (addonAirportFound) {
        gf_writeLogPlain("Airports scan successful");
    }
    return addonAirportFound;
}

void scanFolderChecked(const std::vector<std::string>& folders) {
    for (const std::string& text : folders) {
        // Empty entries are skipped silently; a missing path or a non-folder is shown and skipped.
        if (text.empty()) {
            continue;
        }
        const fs::path folder = platform::pathFromUtf8(text);
        if (!gf_pathExists(folder)) {
            gf_showMessage(text + " does not exist, skipped!", true);
        } else if (fs::is_directory(folder)) {
            searchAddonAirportsInFolder(folder);
        } else {
            gf_showMessage(text + " is not a folder name, skipped!", true);
        }
    }
}

void finishAirportScan(const std::vector<std::string>& stems) {
    for (const std::string& icao : stems) {
        if (gf_stopFlagSet()) {
            break;  // each check is a download; the program is closing
        }
        const fs::path xml = dataPaths.myThirdpartyFolder / gf_airportXmlPath(icao);
        // For kReplacedAirport with the matching publisher, the generated XML is removed. Any
        // other stem is copied for off-line learning when gf_checkOfflineLearning holds and the
        // XML has no publisher details.
        if (icao == kReplacedAirport && gf_readPublisher(xml) == kReplacedAirportPublisher) {
            gf_removeFile(xml);
        } else if (gf_checkOfflineLearning(icao) && gf_readPublisherDetails(xml).empty()) {
            lf_copyForOfflineLearning(icao, xml);
        }
    }
    tbloFileCount = static_cast<std::int64_t>(gf_countDirectoryEntries(dataPaths.unrecognisedBglFolder));
    // An empty TBLO folder is removed with remove_all; otherwise the log asks the user to zip the
    // folder and mail it.
    if (tbloFileCount == 0) {
        gf_writeLogPlain("All your third party airports are done, no off line learning needed.");
        fs::remove_all(dataPaths.unrecognisedBglFolder);
    } else {
        gf_writeLog(fmtlib::format("\nzip folder '{}', and mail to {}",
                                   platform::utf8FromPath(dataPaths.unrecognisedBglFolder), kOfflineLearningMailbox));
    }
}
