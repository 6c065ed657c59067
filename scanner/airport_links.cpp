/*
 * Links a scanned airport to an archived stand file on the server. linkAirportToPackage holds
 * airportLinkMutex for its whole body. It fills the airport's publisher fields from
 * gf_determinePublisher, asks findArchivedSimaddonAirport or findArchivedThirdpartyAirport for an
 * archive path, and writes that path into a redirect file. handleUnrecognisedAirport sends BGL
 * files whose airport record cannot be read down the same path, once guessUnrecognisedIcao has
 * produced a code. Only a completed link sets the shared addonAirportFound flag.
 */
#include "scanner/airport_links.h"

#include <algorithm>
#include <filesystem>

#include "airports/airport_list.h"
#include "airports/airports_state.h"
#include "airports/stand_file_locations.h"
#include "core/data_paths.h"
#include "core/format.h"
#include "core/package_folders.h"
#include "core/strings.h"
#include "core/text_files.h"
#include "liveries/aircraft_database.h"
#include "liveries/liveries_state.h"
#include "platform/os/path_text.h"
#include "scanner/addon_airport_scan.h"
#include "scanner/package_publisher.h"
#include "scanner/scan_log.h"
#include "scanner/scan_outputs.h"
#include "scanner/scanner_state.h"

namespace {

// A file stem of exactly this length is tried as a code against the airport list; any other length
// skips that guess.
constexpr std::size_t kIcaoLength = 4;

// Turns each blank into "%20" and copies every other byte unchanged, so "My Pub" becomes
// "My%20Pub"; no other character is escaped.
std::string lf_escapeBlanks(std::string_view publisher) {
    std::string escaped;
    for (const char c : publisher) {
        // The one-character view points at the loop's own copy of c, and it is appended before c
        // changes.
        escaped += c == ' ' ? std::string_view("%20") : std::string_view(&c, 1);
    }
    return escaped;
}

// The redirect file <ICAO>.txt in the folder, naming the archive path.
bool lf_writeRedirectFile(const std::filesystem::path& folder, const std::string& icao,
                          const std::string& archivePath) {
    const std::filesystem::path path = folder / gf_airportTxtPath(icao);
    const std::string text = archivePath + '\n';
    // Only a redirect in the third-party folder is recorded in the scan outputs; the || skips
    // recording for any other folder. A failed recording means the file is not written.
    const bool recorded =
        folder != dataPaths.myThirdpartyFolder || gf_recordScanOutput(platform::utf8FromPath(path.filename()), text);
    if (recorded && gf_replaceFileText(text, path)) {
        return true;
    }
    addScanLogLine(fmtlib::format("{}Writing {} did not succeed", "===> ", platform::utf8FromPath(path)));
    return false;
}

bool lf_isListedAirport(std::string_view code) {
    // binary_search needs airportList sorted by code under std::less; the projection compares each
    // record's code as a string_view.
    return std::ranges::binary_search(airportList, code, std::less<>(),
                                      [](const AirportRecord& airport) -> std::string_view { return airport.code; });
}

}  // namespace

bool linkAirportToPackage(ScannedAirport& airport, std::uint32_t& archivedCount, const std::string& bglPath) {
    // The whole link, from the publisher lookup to the redirect write, runs under
    // airportLinkMutex.
    const std::lock_guard lock(airportLinkMutex);
    // Reset first, so every early return below leaves 0 in archivedCount.
    archivedCount = 0;
    airport.bglPath = bglPath;
    PublisherRecord record = gf_determinePublisher(bglPath);
    airport.publisher = std::move(record.publisher);
    airport.manufacturer = std::move(record.manufacturer);
    airport.creator = std::move(record.creator);
    airport.title = std::move(record.title);
    // An unknown publisher keeps the stored fields but no archive is looked up, and the airport
    // stays unlinked.
    if (airport.publisher == kUnknownPublisher) {
        return false;
    }
    if (airport.publisher == kSimaddonPublisher) {
        const std::optional<std::string> archived = findArchivedSimaddonAirport(airport);
        if (!archived || !lf_writeRedirectFile(dataPaths.mySimaddonFolder, airport.icao, *archived)) {
            return false;
        }
        addScanLogLine(fmtlib::format("{} airport {} linked to {}", kSimaddonPublisher, airport.icao, *archived));
    } else {
        const std::optional<std::string> archived =
            findArchivedThirdpartyAirport(airport.publisher, airport, archivedCount);
        // The order matters: the archive must hold the airport before the claim is tried, and the
        // claim must succeed before anything is written. A refused claim leaves the user's own
        // file in place.
        if (!archived || !gf_claimThirdpartyAirport(airport.icao) ||
            !lf_writeRedirectFile(dataPaths.myThirdpartyFolder, airport.icao, *archived)) {
            return false;
        }
        addScanLogLine(fmtlib::format("thirdparty airport {} linked to {}", airport.icao, *archived));
    }
    // This is reached only when a redirect file was written.
    addonAirportFound = true;
    return true;
}

std::optional<std::string> findArchivedSimaddonAirport(const ScannedAirport& airport) {
    // Only the simaddon set built for 2020 is consulted, whichever simulator is selected.
    if (dbase.simaddonAirports20.contains(airport.icao)) {
        return fmtlib::format("archive/{}/{}.xml", kSimaddonPublisher, airport.icao);
    }
    addScanLogLine(fmtlib::format("{} does not exist as simaddon", airport.icao));
    return std::nullopt;
}

std::optional<std::string> findArchivedThirdpartyAirport(const std::string& publisher, const ScannedAirport& airport,
                                                         std::uint32_t& count) {
    // The publisher list is taken from the database of the selected simulator.
    const std::vector<ThirdpartyEntry>& archived =
        gf_msfs2024Selected() ? dbase.thirdpartyAirports24 : dbase.thirdpartyAirports20;
    for (const ThirdpartyEntry& entry : archived) {
        if (entry.publisher != publisher) {
            continue;
        }
        for (const std::string& archivedAirport : entry.airports) {
            // stands starts at the current count, so a parse that leaves it untouched keeps count
            // as it was. A negative result is clamped, so -3 stores 0.
            int stands = static_cast<int>(count);
            if (gf_parsePrefixedNumber(publisher, airport.icao, stands, archivedAirport)) {
                count = static_cast<std::uint32_t>(std::max(stands, 0));
                // The match uses the raw publisher name, while the returned path uses the
                // blank-escaped one.
                return fmtlib::format("archive/thirdparty/{}/{}.xml", lf_escapeBlanks(publisher), airport.icao);
            }
        }
    }
    addScanLogLine(fmtlib::format("thirdparty {} {} does not exist", publisher, airport.icao));
    return std::nullopt;
}

// The guessed airport starts empty apart from its ICAO, so linking fills every other field. The
// link result and stand count are thrown away, since no stand file is generated here.
void handleUnrecognisedAirport(const std::string& bglPath) {
    addScanLogLine(fmtlib::format("\n==> Not recognised airport {}", bglPath));
    ScannedAirport airport;
    airport.icao = guessUnrecognisedIcao(bglPath);
    if (airport.icao.empty()) {
        return;
    }
    std::uint32_t archivedCount = 0;
    linkAirportToPackage(airport, archivedCount, bglPath);
}

std::string guessUnrecognisedIcao(const std::string& bglPath) {
    std::string stem = platform::utf8FromPath(platform::pathFromUtf8(bglPath).stem());
    // Upper-cases before the list lookup, so "eham.bgl" is tried as "EHAM".
    std::ranges::transform(stem, stem.begin(), toUpperChar);
    if (stem.size() == kIcaoLength && lf_isListedAirport(stem)) {
        addScanLogLine(fmtlib::format("Not recognised airport has ICAO code '{}' as BGL stem", stem));
        return stem;
    }
    // Both the title guess and the dashed-path search sit inside this block, so without a manifest
    // the path itself is never searched.
    if (const std::optional<ManifestInfo> manifest = gf_searchManifest(bglPath)) {
        if (std::string code = gf_matchAirportCode(manifest->title); !code.empty()) {
            addScanLogLine(
                fmtlib::format("Not recognised airport has ICAO '{}' in title '{}' of manifest", code, manifest->title));
            return code;
        }
        // find_if returns the first match in airport-list order, not the longest or the nearest
        // match in the path.
        const auto dashed = std::ranges::find_if(
            airportList, [&bglPath](const AirportRecord& airport) { return gf_containsDashedCode(bglPath, airport); });
        if (dashed != airportList.end()) {
            addScanLogLine(
                fmtlib::format("Not recognised airport has ICAO '{}' in BGL path '{}'", dashed->code, bglPath));
            return dashed->code;
        }
    }
    addScanLogLine(fmtlib::format("==================> Not recognised airport lost ... '{}'", bglPath));
    return {};
}
