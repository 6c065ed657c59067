/*
 * Runs the liveries scan and prepares its results for use. gf_scanLiveries, when SCAN_LIVERIES is
 * set, gets the folders, and scanLiveryFolders searches each into the shared liveryList, then
 * filters, sorts and writes the list to the catalogue file and clears it. Afterwards
 * processScannedLiveries reads that file back into liveryList and builds the catalogue tables,
 * unless a previous start-up already did and no rebuild was requested. A stop request ends either
 * stage, and liveryList is emptied when each stage ends.
 */
#include "liveries/livery_scan.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/core_state.h"
#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/log.h"
#include "core/meta_block.h"
#include "core/package_folders.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/strings.h"
#include "liveries/aircraft_category.h"
#include "liveries/dbase_corrections.h"
#include "liveries/folder_search.h"
#include "liveries/liveries_file.h"
#include "liveries/liveries_state.h"
#include "liveries/livery_catalog.h"
#include "liveries/livery_data.h"
#include "liveries/regcode_lists.h"
#include "liveries/regcode_merge.h"
#include "liveries/scan_reports.h"
#include "liveries/similar_models.h"
#include "platform/os/path_text.h"
#include "ui/status/main_window.h"
#include "ui/status/message_line.h"
#include "ui/status/parameter_controls.h"
#include "ui/status/window_updates.h"

namespace {

// Atomic so any thread may set it; processScannedLiveries clears it as it reads it.
std::atomic<bool> catalogRebuildRequested{false};

constexpr int kAutomaticScanFoundNothingCode = 43;
constexpr int kManualScanFoundNothingCode = 53;
// Folders after the tenth all get ordinal 10, so the prioritizing filter treats them as equals.
constexpr std::int32_t kMaxFolderOrdinal = 10;

bool lf_stopRequested() { return runStopRequested || userCloseRequested; }

// Empties the report lists when the scan ends, whichever way.
struct ScanListsCleanup {
    ScanListsCleanup() = default;
    ScanListsCleanup(const ScanListsCleanup&) = delete;
    ScanListsCleanup& operator=(const ScanListsCleanup&) = delete;
    // A local of scanLiveryFolders, so this also runs when an exception leaves the scan.
    ~ScanListsCleanup() { clearScanReportLists(); }
};

// Searches one folder and logs what it added.
void lf_searchFolder(std::int32_t folderOrdinal, const std::filesystem::path& folder) {
    // The count is the growth of liveryList, which searchLiveriesInFolder only appends to.
    // Example: 120 before and 150 after gives 30 added.
    const std::size_t before = liveryList.size();
    searchLiveriesInFolder(folderOrdinal, folder);
    const std::size_t added = liveryList.size() - before;
    const std::string where = fmtlib::format("found in {}", platform::utf8FromPath(folder));
    gf_writeLogPlain(added == 0 ? fmtlib::format("No liveries {}", where)
                                : fmtlib::format("{} liverie{} {}", added,
                                                 gf_pluralSuffix(static_cast<std::int64_t>(added)), where));
}

// Liveries of a later folder add nothing to an airline and model that an
// earlier folder serves.
void lf_keepFirstFolderPerAirlineModel() {
    // First pass keeps the lowest ordinal per airline and model; try_emplace inserts on first
    // sight and std::min lowers it later. Example: KLM B738 from folders 2 and 1 keeps 1, and the
    // second pass removes the folder-2 records. at() cannot throw, since every key was inserted.
    std::map<std::pair<std::string, std::string>, std::int32_t> firstFolder;  // own keys: removal frees the records
    for (const LiveryData& livery : liveryList) {
        auto [slot, inserted] = firstFolder.try_emplace({livery.airline, livery.model}, livery.folderOrdinal);
        slot->second = std::min(slot->second, livery.folderOrdinal);
    }
    liveryList.remove_if([&firstFolder](const LiveryData& livery) {
        return livery.folderOrdinal > firstFolder.at({livery.airline, livery.model});
    });
}

}  // namespace

LiveryScanResult scanLiveryFolders(const LiveryFolders& folders) {
    // Declared first, so the report lists are cleared after everything else, whether the function
    // returns or throws.
    const ScanListsCleanup cleanup;
    liveryList.clear();
    removePreviousScanFiles();
    readDontUseTitleLists();
    std::int32_t folderOrdinal = 0;
    for (const std::filesystem::path& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        if (!std::filesystem::exists(folder)) {
            gf_writeLogPlain(platform::utf8FromPath(folder) + " does not exist, skipped!");
            continue;
        }
        if (!std::filesystem::is_directory(folder)) {
            gf_writeLogPlain(platform::utf8FromPath(folder) + " is not a folder name, skipped!");
            continue;
        }
        // Only existing folders are numbered, so skipped ones leave no gap; the first folder
        // searched gets 1.
        folderOrdinal = std::min(folderOrdinal + 1, kMaxFolderOrdinal);
        // Checked before each folder, and again after the loop for a stop that came during the
        // last one.
        if (lf_stopRequested()) {
            break;
        }
        lf_searchFolder(folderOrdinal, folder);
    }
    if (lf_stopRequested()) {
        // A stop discards all liveries found so far; nothing is written.
        liveryList.clear();
        return LiveryScanResult::stopped;
    }
    if (liveryList.empty()) {
        // Resets the count shown in the window.
        MainWindow::liveryCount = 0;
        gf_repaint(WindowRegion::Whole);
        return LiveryScanResult::noneFound;
    }
    if (folders.size() > 1) {
        gf_writeLogPlain(fmtlib::format("{} in total", liveryList.size()));
    }
    lf_applyDbaseToLiveries();
    if (LIG_PRIORITIZE.value) {
        // Applied whenever LIG_PRIORITIZE is set, also in automatic mode, where the order of
        // folders comes from the package detectors.
        lf_keepFirstFolderPerAirlineModel();
    }
    gf_sortLiveryList();
    // unique removes only adjacent equals, which is why the list is sorted first.
    liveryList.unique();  // equal but for the folder they came from
    // The list cannot be empty here, so false means the file could not be replaced.
    if (!writeLiveriesScanned()) {
        throw std::runtime_error(
            fmtlib::format("could not save to '{}'", platform::utf8FromPath(dataPaths.liveriesCatalogFile)));
    }
    // The catalogue file is now the one copy; processScannedLiveries reads it back.
    liveryList.clear();
    writeLiveryScanReport();
    gf_clearMessage();
    return LiveryScanResult::found;
}

void gf_requestLiveryCatalogRebuild() {
    catalogRebuildRequested = true;
}

void processScannedLiveries() {
    // Taken first: a request made while the catalogue is built is served at
    // the next start-up.
    const bool rebuild = catalogRebuildRequested.exchange(false);
    if (rebuild) {
        gf_resetLiveryCatalog();
        // A rebuild forces processing even when a previous start-up already did it.
        liveriesProcessed = false;
    }
    if (liveriesProcessed) {
        gf_writeLogPlain("Processing scanned liveries skipped; already done in previous start-up");
        liveryList.clear();
        return;
    }
    // Throws a UserErrorException when the file is missing or holds no liveries.
    readLiveriesScanned();
    MainWindow::liveryCount = static_cast<std::int64_t>(liveryList.size());
    gf_repaint(WindowRegion::Whole);
    buildAirlineModelCatalog();
    buildPaxCargoAirlineMaps();
    checkInlineRegcodes();
    processRegcodeFiles();
    gf_writeLogPlain(fmtlib::format("{} registration codes", liveryCatalog.regcodeTitles.size()));
    buildModelTitleMaps();
    gf_writeLogPlain(fmtlib::format("{} airlines, {} pax aircraft models and {} cargo aircraft models",
                                    liveryCatalog.byAirline.size(),
                                    liveryCatalog.byModelPaxCargo[kPaxLiveries].size(),
                                    liveryCatalog.byModelPaxCargo[kCargoLiveries].size()));
    buildSimilarModelTables();
    for (const auto& category : aircraftCategoryNames) {
        logLiveryCategories(category.id);
    }
    // Stored so the next start-up may skip this processing.
    liveriesProcessed = true;
    gf_repaint(WindowRegion::Whole);
    liveryList.clear();
}

bool gf_scanLiveries() {
    if (SCAN_LIVERIES.value) {
        simulatorKind = gf_msfs2024Selected() ? "MSFS2024" : "MSFS";
        // Only the message depends on this; the filtering in scanLiveryFolders looks at
        // LIG_PRIORITIZE alone.
        const bool prioritized = LIG_PRIORITIZE.value && !LIG_AUTOMATIC.value;
        gf_showMessage(fmtlib::format("Scanning {} for liveries ...", prioritized ? "prioritized " : ""), false);
        gf_writeLogPlain(
            fmtlib::format("\n++++++++++++++++++++++++ liveries scan {} starts ++++++++++++++++++++++++++++++++",
                           LIG_AUTOMATIC.value ? "automatic" : "manual"));
        LiveryFolders folders;
        getLiveryFolders(folders);
        // No liveries found is an error in both modes; only the code and text differ.
        switch (scanLiveryFolders(folders)) {
            case LiveryScanResult::stopped:
                gf_writeLogPlain("liveries scan stopped, nothing written");
                return false;
            case LiveryScanResult::noneFound:
                if (LIG_AUTOMATIC.value) {
                    throw qrx::UserErrorException(kAutomaticScanFoundNothingCode,
                                                  "Automatic scan has not found any liveries, switch off automatic "
                                                  "and set lfolder parameter(-s), Manual 5.1");
                }
                throw qrx::UserErrorException(kManualScanFoundNothingCode, "no liveries found");
            case LiveryScanResult::found: break;
        }
        // Saved as off so the next start-up does not scan again unless the user sets it.
        SCAN_LIVERIES.value = false;
        SCAN_LIVERIES.save();
        gf_setCheckBox(SCAN_LIVERIES);
        gf_repaint(WindowRegion::Whole);
        gf_writeLogPlain("\n++++++++++++++++++++++++ liveries scan ends ++++++++++++++++++++++++++++++++\n");
    }
    // Also checked when no scan ran, so a stop skips processing.
    if (lf_stopRequested()) {
        return false;
    }
    processScannedLiveries();
    return true;
}
