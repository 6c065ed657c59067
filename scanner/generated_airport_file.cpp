#include "scanner/generated_airport_file.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

#include "airports/stand_file.h"
#include "airports/stand_file_locations.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/strings.h"
#include "core/text_files.h"
#include "platform/os/path_text.h"
#include "scanner/addon_airport_scan.h"
#include "scanner/scan_log.h"
#include "scanner/scan_outputs.h"
#include "scanner/scanner_state.h"

namespace {

// Guard the writing of generated stand files, and the recording of each
// with its fingerprint before it, one mutex per stripe of airports: two
// workers never write one airport's file at once, while files of different
// airports are mostly written side by side. Each is held while taking only
// the scan outputs' lock and the log's.
// Its place in the lock order: docs/locks.md.
std::array<std::mutex, 64> generatedFileMutexes;

std::mutex& lf_generatedFileMutex(const std::string& icao) {
    return generatedFileMutexes[std::hash<std::string>{}(icao) % generatedFileMutexes.size()];
}

std::string lf_helipadPart(const ScannedAirport& airport) {
    const auto helipads = std::ranges::count_if(airport.stands, [](const ParkPosition& stand) { return stand.heli; });
    return helipads > 0 ? fmtlib::format(", of which {} helipad{}", helipads, gf_pluralSuffix(helipads)) : "";
}

}  // namespace

void generateAirportFile(ScannedAirport& airport) {
    if (airport.stands.empty()) {
        return;
    }
    AirportFileInfo info = airport;
    if (info.publisher != kUnknownPublisher) {
        trimPathToCommunity(info.bglPath);
    }
    const bool thirdparty = info.publisher != kSimaddonPublisher;
    if (thirdparty && !gf_claimThirdpartyAirport(info.icao)) {
        return;  // the user's own file stays in use
    }
    const std::filesystem::path& folder = thirdparty ? dataPaths.myThirdpartyFolder : dataPaths.mySimaddonFolder;
    const std::size_t count = airport.stands.size();
    addScanLogLine(fmtlib::format("Generated {}: {} position{}{}", gf_airportXmlName(info.icao), count,
                                  gf_pluralSuffix(static_cast<std::int64_t>(count)), lf_helipadPart(airport)));
    const std::filesystem::path path = folder / gf_airportXmlPath(info.icao);
    std::ranges::sort(airport.stands, {}, &ParkPosition::name);
    gf_createFolders(folder);
    const std::optional<std::string> text = gf_airportFileText(info, airport.stands, AirportFileMode::generated);
    bool written = false;
    if (text) {
        const std::lock_guard lock(lf_generatedFileMutex(info.icao));
        written = (!thirdparty || gf_recordScanOutput(platform::utf8FromPath(path.filename()), *text)) &&
                  gf_replaceXmlText(*text, path);
    }
    if (!written) {
        addScanLogLine(fmtlib::format("{}Generating {} did not succeed", "===> ", platform::utf8FromPath(path)));
        return;
    }
    addonAirportFound = true;
}

void trimPathToCommunity(std::string& path) {
    if (const std::size_t community = path.find("Community"); community != std::string::npos) {
        path.erase(0, community);
    }
}
