/*
 * Keeps the shared list of park airports. The list is read from a text file of lines "ICAO" or
 * "ICAO,stand" and then widened with each airport that has a file in the third-party folder. The
 * airport list must be read first, since each code is looked up in it. gf_addParkAirport puts an
 * airport at the front of the list, and gf_saveParkAirportEntry writes that front entry back into
 * the file, which is rewritten sorted and without repeated lines.
 */
#include "airports/park_airports.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "airports/airports_state.h"
#include "airports/park_stands.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "core/text_files.h"
#include "platform/os/path_text.h"
#include "ui/status/message_line.h"
#include "ui/status/program_resources.h"

namespace {

constexpr std::string_view kFileName = "my_park_airports.txt";
// Every cycle recomputes the distance of every park airport.
constexpr std::size_t kManyParkAirports = 3000;

// The fields between commas, taken as they are (a stand name keeps its
// blanks); an empty line has none.
std::vector<std::string> lf_fields(std::string_view line) {
    std::vector<std::string> fields;
    if (line.empty()) {
        return fields;
    }
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        // "EHAM,B 12" gives "EHAM" and "B 12"; "EHAM," gives "EHAM" and an empty field.
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// The file's lines without their line ends; nullopt when it does not open.
std::optional<std::vector<std::string>> lf_readFileLines() {
    std::ifstream file(dataPaths.myParkAirportsFile);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // Strips the carriage return of CRLF line ends, which getline leaves in place.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool lf_listed(const std::string& icao) {
    return std::any_of(parkAirports.begin(), parkAirports.end(),
                       [&icao](const ParkAirportEntry& entry) { return entry.icao == icao; });
}

ParkAirportEntry lf_entry(const AirportRecord& airport, std::string reservedStand) {
    return {airport.code, std::move(reservedStand), airport.lat, airport.lon, 0.0};
}

// One line of the file into the list; false when its airport is unknown.
bool lf_readLine(const std::string& line, std::set<std::string>& taken) {
    const std::vector<std::string> fields = lf_fields(line);
    if (fields.empty()) {
        return true;
    }
    // Three or more fields are logged and skipped, but they do not count as an unknown airport.
    if (fields.size() >= 3) {
        gf_writeLog(fmtlib::format("{}:{} wrong syntax, skipped", kFileName, line));
        return true;
    }
    const std::string& icao = fields.front();
    if (taken.contains(icao)) {
        gf_writeLog(fmtlib::format("{}:{} double, skipped", kFileName, icao));
        return true;
    }
    const AirportRecord* airport = gf_findAirportByCode(icao);
    if (airport == nullptr) {
        gf_showMessage(fmtlib::format("airport {} is unknown", icao), true);
        // An unknown airport shows a message and marks the read as failed, yet the remaining lines
        // are still read.
        return false;
    }
    // A trailing comma gives an empty reserved stand.
    parkAirports.push_back(lf_entry(*airport, fields.size() == 2 ? fields.back() : std::string()));
    taken.insert(icao);
    return true;
}

bool lf_readListFile() {
    const std::optional<std::vector<std::string>> lines = lf_readFileLines();
    // A missing file is not an error: nothing is added and true is returned.
    if (!lines) {
        gf_writeLogPlain(fmtlib::format("{} not found", platform::utf8FromPath(dataPaths.myParkAirportsFile)));
        return true;
    }
    bool allKnown = true;
    std::set<std::string> taken;
    for (const std::string& line : *lines) {
        // The call comes first so that every line is still read after a failure; with allKnown
        // first, && would skip the rest.
        allKnown = lf_readLine(line, taken) && allKnown;
    }
    if (!parkAirports.empty()) {
        gf_writeLogPlain(fmtlib::format("{} park airport{} read from '{}'", parkAirports.size(),
                                        gf_pluralSuffix(static_cast<std::int64_t>(parkAirports.size())), kFileName));
    }
    if (parkAirports.size() > kManyParkAirports) {
        gf_showMessage(fmtlib::format("Warning: There are a lot of airports ({}), that will cost {} much cpu time and "
                                      "may cause stutters",
                                      parkAirports.size(), kProductName),
                       true);
    }
    return allKnown;
}

void lf_writeLines(std::vector<std::string> lines) {
    // Sorting and dropping equal neighbours leaves each distinct line once, in order, so a new
    // entry inserted at the front ends up in its sorted place.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (!gf_replaceTextLines(lines, dataPaths.myParkAirportsFile)) {
        gf_writeLog(fmtlib::format("could not write {}", platform::utf8FromPath(dataPaths.myParkAirportsFile)));
    }
}

}  // namespace

// The list is cleared, so each read starts fresh. File entries are added before third-party ones,
// so a file line's reserved stand wins over the empty one a third-party file would add. Any
// exception is logged and yields false, and the entries added by then are kept.
bool lf_readMyParkAirports() {
    try {
        parkAirports.clear();
        const bool allKnown = lf_readListFile();
        addThirdPartyParkAirports();
        return allKnown;
    } catch (const std::exception& error) {
        gf_writeLog(fmtlib::format("{}: {}", "lf_readMyParkAirports", error.what()));
        return false;
    }
}

void addThirdPartyParkAirports() {
    if (!gf_pathExists(dataPaths.myThirdpartyFolder)) {
        return;
    }
    std::int64_t added = 0;
    for (const std::filesystem::directory_entry& file :
         std::filesystem::directory_iterator(dataPaths.myThirdpartyFolder)) {
        // The file's stem is the code, so "EHAM.xml" gives "EHAM". Unknown codes and airports
        // already listed are skipped without a log line, and only the folder's own entries are
        // looked at, not its subfolders.
        if (!file.is_regular_file()) {
            continue;
        }
        const std::string code = platform::utf8FromPath(file.path().stem());
        const AirportRecord* airport = gf_findAirportByCode(code);
        if (airport != nullptr && !lf_listed(code)) {
            parkAirports.push_back(lf_entry(*airport, ""));
            ++added;
        }
    }
    if (added >= 1) {
        gf_writeLogPlain(fmtlib::format("{} park airport{} added from my_thirdparty folder(-s)", added,
                                        gf_pluralSuffix(added)));
    }
}

// The whole first field must equal the code, so "EHAM" does not match a line starting "EHAMX".
bool updateParkAirportLine(const std::string& icao, const std::string& newLine, std::string& line) {
    const std::vector<std::string> fields = lf_fields(line);
    if (fields.empty() || fields.front() != icao) {
        return false;
    }
    line = newLine;
    return true;
}

void gf_saveParkAirportEntry() {
    if (parkAirports.empty()) {
        return;
    }
    // Only the front entry is saved, the one gf_addParkAirport last brought forward.
    const ParkAirportEntry& front = parkAirports.front();
    const std::string newLine =
        front.reservedStand.empty() ? front.icao : fmtlib::format("{},{}", front.icao, front.reservedStand);
    std::optional<std::vector<std::string>> lines = lf_readFileLines();
    if (!lines) {
        gf_writeLogPlain(fmtlib::format("{} created with {}", kFileName, newLine));
        lf_writeLines({newLine});
        return;
    }
    // any_of stops at the first line for this code, so only that line is replaced.
    const bool updated = std::any_of(lines->begin(), lines->end(), [&](std::string& line) {
        return updateParkAirportLine(front.icao, newLine, line);
    });
    if (updated) {
        gf_writeLogPlain(fmtlib::format("{}:{} updated stand", kFileName, newLine));
    } else {
        lines->insert(lines->begin(), newLine);
        gf_writeLogPlain(fmtlib::format("{}:{} new entry", kFileName, newLine));
    }
    lf_writeLines(std::move(*lines));
}

// A listed airport is moved to the front without rewriting the file. A new one enters at the front
// with no reserved stand and is saved at once.
void gf_addParkAirport(const std::string& icao, GeoPosition position) {
    const auto known = std::find_if(parkAirports.begin(), parkAirports.end(),
                                    [&icao](const ParkAirportEntry& entry) { return entry.icao == icao; });
    if (known != parkAirports.end()) {
        parkAirports.splice(parkAirports.begin(), parkAirports, known);
        return;
    }
    parkAirports.push_front({icao, "", position.latDeg, position.lonDeg, 0.0});
    gf_saveParkAirportEntry();
}
