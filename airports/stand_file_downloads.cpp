/*
 * Fetches stand files from the download server through Downloader. downloadStockAirport and
 * gf_checkOfflineLearning both download an ICAO's stock file to a bare "<ICAO>.xml", relative to
 * the current folder, and delete it afterwards. The first only learns whether the server has the
 * file; the second reads its quality factors and week count before deleting it.
 * downloadAirportFile fetches a given server path to a given local path and reports failure as
 * text.
 */
#include "airports/stand_file_downloads.h"

#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "airports/stand_file.h"
#include "airports/stand_file_locations.h"
#include "core/downloader.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/os/path_text.h"

namespace {

// A stand file's traffic of so many weeks of real traffic at least makes its
// airport worth learning offline.
constexpr std::int32_t kOfflineLearningWeeks = 27;

// Server paths in the old folder whichever simulator is selected.
bool lf_inOldServerFolder(std::string_view serverPath) {
    return serverPath.find("simaddon") != std::string_view::npos ||
           serverPath.find("stock") != std::string_view::npos;
}

std::string lf_stockUrl(const std::string& icao) { return gf_makeDownloadBaseUrl(true) + gf_stockServerPath(icao); }

bool lf_suitsOfflineLearning(const pugi::xml_document& document) {
    // A factor counts when present and not negative, since -1 means unknown. Qf_real -1, Qf_soft
    // 40 and RT_traffic_week 30 suit; the same factors with 26 weeks, or with no week count, do
    // not.
    const auto usable = [](const std::optional<std::int32_t>& factor) { return factor && *factor >= 0; };
    const std::optional<std::int32_t> weeks = readIntParameter(document, "RT_traffic_week");
    return (usable(readIntParameter(document, "Qf_real")) || usable(readIntParameter(document, "Qf_soft"))) &&
           weeks && *weeks >= kOfflineLearningWeeks;
}

}  // namespace

bool downloadStockAirport(const std::string& icao) {
    const std::filesystem::path probe = gf_airportXmlPath(icao);
    Downloader downloader;
    // The download only tests that the server has the file, so the copy is removed straight after.
    if (!downloader.downloadFile(lf_stockUrl(icao), probe)) {
        return false;
    }
    gf_removeFile(probe);
    return true;
}

std::string downloadAirportFile(const std::string& serverPath, const std::filesystem::path& localPath) {
    // Stock and simaddon paths take the old base URL.
    const std::string url = gf_makeDownloadBaseUrl(lf_inOldServerFolder(serverPath)) + serverPath;
    Downloader downloader;
    if (downloader.downloadFile(url, localPath)) {
        // An empty string means success; otherwise the logged message is returned.
        return {};
    }
    std::string failure = fmtlib::format("failed to download: '{}'", url);
    gf_writeLog(failure);
    return failure;
}

bool gf_checkOfflineLearning(const std::string& icao) {
    const std::string url = lf_stockUrl(icao);
    gf_writeLogPlain(url);
    const std::filesystem::path local = gf_airportXmlPath(icao);
    Downloader downloader;
    if (!downloader.downloadFile(url, local)) {
        gf_writeLog(fmtlib::format("Failed to download {}", platform::utf8FromPath(local)));
        return false;
    }
    pugi::xml_document document;
    bool suitable = false;
    if (document.load_file(local.c_str())) {
        suitable = lf_suitsOfflineLearning(document);
    } else {
        gf_writeLog(fmtlib::format("Failed to load {}", platform::utf8FromPath(local)));
    }
    // The copy is removed whether it loaded or not; a failed download has already returned before
    // this point.
    gf_removeFile(local);
    if (!suitable) {
        gf_writeLogPlain(fmtlib::format("{} not suitable for offline learning", icao));
    }
    return suitable;
}
