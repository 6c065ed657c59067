/*
 * Binds registrations to catalog titles in liveryCatalog.regcodeTitles and collects the special
 * titles, from the AIG list and the user's lists. processRegcodeFiles clears regcodeMessages,
 * merges the AIG list, then the user lists, so a user line can move a registration to another
 * title. Each merge adds a summary line, and the messages are written as the OfflineRegcodes
 * report. checkInlineRegcodes binds each scanned livery's own atcId without moving any binding and
 * writes clashes to a report of their own.
 */
#include "liveries/regcode_merge.h"

#include <filesystem>

#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "liveries/liveries_state.h"
#include "liveries/livery_catalog.h"
#include "liveries/livery_data.h"
#include "liveries/report_files.h"
#include "platform/os/path_text.h"
#include "records/live_ac_labels.h"

namespace {

// What binding one registration did.
struct BindResult {
    bool added = false;     // it was not bound yet
    bool replaced = false;  // it moved from another title (a line in regcodeMessages)
};

// try_emplace binds only a registration not bound yet. If it is bound to the same title, nothing
// changes; if it is bound elsewhere, it is moved and the move is noted. E.g. ABC bound to 'A' by
// the AIG list and listed for 'B' by the user ends bound to 'B' and counts as replaced.
BindResult lf_bindRegcode(const std::string& registration, TitleView title) {
    const auto [bound, inserted] = liveryCatalog.regcodeTitles.try_emplace(registration, title);
    if (inserted) {
        return {true, false};
    }
    if (bound->second == title) {
        return {};
    }
    // Written before the rebinding, so bound->second still names the old title.
    regcodeMessages.push_back(fmtlib::format("   regcode {} for '{}', instead of the same for '{}'", registration,
                                             title, bound->second));
    bound->second = title;
    return {false, true};
}

// "{count} regcode{s} ..." with the plural suffix of the count.
std::string lf_countPart(std::string_view format, std::size_t count) {
    // The format is a runtime string, hence fmtlib::runtime. It must hold two placeholders, the
    // count first and then the suffix, as in ("{} new regcode{} added", 2).
    return fmtlib::format(fmtlib::runtime(format), count, gf_pluralSuffix(static_cast<std::int64_t>(count)));
}

// The report of the last merge of the registration-code lists.
std::filesystem::path lf_offlineRegcodesReportFile() { return dataPaths.infoFolder / "OfflineRegcodes.txt"; }

void lf_mergeAigList() {
    std::vector<RegcodeEntry> entries;
    // No value means decryption failed; false means read with logged errors, and those entries are
    // merged anyway.
    const auto readWithoutErrors = gf_readEncryptedAigRegcodes(entries);
    if (!readWithoutErrors) {
        return;  // logged by the decryption; the user's lists are merged all the same
    }
    const std::string path = platform::utf8FromPath(dataPaths.regcodesXmlFile);
    regcodeMessages.push_back(fmtlib::format("Processing file {}", path));
    if (!*readWithoutErrors) {
        regcodeMessages.push_back(
            fmtlib::format("There were errors processing the AIG-regcode file '{}', see Log.txt", path));
    }
    mergeRegcodes(entries);
}

void lf_mergeUserLists() {
    const auto& folder = dataPaths.myRegcodesFolder;
    // With no entries in the folder, nothing is merged and no message is added.
    if (gf_countDirectoryEntries(folder) == 0) {
        return;
    }
    regcodeMessages.push_back(fmtlib::format("Processing files in {}", platform::utf8FromPath(folder)));
    std::vector<RegcodeEntry> entries;
    // Read errors add a message, but whatever was read is still merged.
    if (!readRegcodeTxtFolder(folder, entries)) {
        regcodeMessages.push_back(
            fmtlib::format("There were errors processing the regcode files in folder '{}', see Log.txt",
                           platform::utf8FromPath(folder)));
    }
    mergeRegcodes(entries);
}

void lf_writeOfflineReport() {
    // Nothing was merged: the report of the last merge stays.
    if (regcodeMessages.empty()) {
        return;
    }
    const std::filesystem::path report = lf_offlineRegcodesReportFile();
    // The old report is removed first, and create_directories remakes the info folder if it is
    // gone. Any failure throws and ends in processRegcodeFiles' catch.
    std::filesystem::remove(report);
    std::filesystem::create_directories(report.parent_path());
    gf_writeLines(regcodeMessages, report);
    gf_writeLogPlain(fmtlib::format("Offline regcode files processed, results can be found in '{}'",
                                    platform::utf8FromPath(report)));
    // Counted over every merge of this run.
    if (!liveryCatalog.specialTitles.empty()) {
        gf_writeLogPlain(fmtlib::format("{} special liveries", liveryCatalog.specialTitles.size()));
    }
}

}  // namespace

void checkInlineRegcodes() {
    std::vector<std::string> clashes;
    for (const LiveryData& livery : liveryList) {
        // A livery without an atcId has nothing to bind.
        if (livery.atcId.empty()) {
            continue;
        }
        const TitleView title = findCatalogTitle(livery.title);
        if (title.empty()) {
            clashes.push_back(fmtlib::format("==> [{}] {} '{}' not available, system error, should not happen?",
                                             gf_describeAcIdentity(livery.airline, livery.model), livery.atcId,
                                             livery.title));
            continue;
        }
        // try_emplace never moves a binding, so the first livery with an atcId keeps it. A later
        // one with another title is listed as a clash, e.g. "X 'B' => already in use by 'A'".
        const auto [bound, inserted] = liveryCatalog.regcodeTitles.try_emplace(livery.atcId, title);
        if (!inserted && bound->second != title) {
            clashes.push_back(
                fmtlib::format("{} '{}' => already in use by '{}'", livery.atcId, livery.title, bound->second));
        }
    }
    if (clashes.empty()) {
        return;
    }
    // The report is written only when there are clashes.
    const auto& path = dataPaths.inlineRegcodesReportFile;
    std::filesystem::create_directories(path.parent_path());
    gf_writeLines(clashes, path);
    gf_writeLogPlain(
        fmtlib::format("{} in-line regcode clashes, see '{}'", clashes.size(), platform::utf8FromPath(path)));
}

void mergeRegcodes(const std::vector<RegcodeEntry>& entries) {
    std::size_t added = 0;
    std::size_t replaced = 0;
    std::size_t special = 0;
    for (const RegcodeEntry& entry : entries) {
        const TitleView title = findCatalogTitle(entry.title);
        // An entry whose title is not in the catalog is skipped whole, its special flag included.
        if (title.empty()) {
            continue;
        }
        for (const std::string& registration : entry.regcodes) {
            const BindResult result = lf_bindRegcode(registration, title);
            added += result.added ? 1 : 0;
            replaced += result.replaced ? 1 : 0;
        }
        if (entry.special) {
            // The vector gets one element per special entry merged; the set holds each title once.
            liveryCatalog.specialTitles.push_back(title);
            liveryCatalog.specialTitleSet.insert(title);
            ++special;
        }
    }
    // The summary is added even when every count is 0, so any merge leaves regcodeMessages
    // non-empty.
    std::string summary = lf_countPart("{} new regcode{} added", added);
    if (replaced > 0) {
        summary += lf_countPart(", {} regcode{} replaced", replaced);
    }
    if (special > 0) {
        summary += lf_countPart(", {} regcode{} defined as special", special);
    }
    regcodeMessages.push_back(std::move(summary));
}

void processRegcodeFiles() {
    // Clearing first keeps the report to this run's lines, and lf_writeOfflineReport relies on the
    // list being empty when nothing was merged.
    regcodeMessages.clear();
    // The user lists are merged after the AIG list so that their bindings win. An exception skips
    // the remaining steps and is only logged.
    try {
        lf_mergeAigList();
        lf_mergeUserLists();
        lf_writeOfflineReport();
    } catch (const std::exception& error) {
        gf_writeLog(fmtlib::format("exception: {}", error.what()));
    }
}
