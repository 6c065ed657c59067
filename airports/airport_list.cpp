/*
 * Loads the world's airport list from an XML file once and keeps it sorted by code, then answers
 * lookups on it: by exact code, by a code at the head of a text, by a dashed code inside a text,
 * and by nearness to a position. gf_readAirports must run first. It sets airportsRead, without
 * which gf_findAirportByCode finds nothing, and its sort is what that lookup's binary search
 * relies on. readAirportElement appends to the shared airportList unsorted, and the sort after the
 * loop restores the order. gf_readAirportNames fills a separate map from ICAO code to name.
 */
#include "airports/airport_list.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "airports/airports_state.h"
#include "airports/closest_stand.h"
#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "core/units.h"
#include "platform/os/path_text.h"

namespace {

// Room for every airport of the simulator's world, so that reading never
// grows the list.
constexpr std::size_t kAirportListCapacity = 44000;
// Error code carried by the user error that gf_readAirports raises when the list cannot be read.
constexpr int kListReadError = 88;
// An airport farther than this from the user is not the one the user is at.
constexpr double kAirportReachNm = 5.0;
// Start of the nearest-airport search, and the distance of an airport whose
// stands are unknown.
constexpr double kNoDistanceNm = 100.0;
// Airport codes of the list are ICAO codes: a text is matched on its first
// four characters.
constexpr std::size_t kMatchedCodeLength = 4;

const std::filesystem::path kAirportNamesFile = "airports_msfs_names.xml";

// The standard string-to-double rule: blanks skipped, the longest leading
// number taken, the rest ignored ("52.3N" gives 52.3).
double lf_leadingNumber(const char* text) {
    char* end = nullptr;
    // errno is cleared first because strtod sets it only on failure, so an older ERANGE would
    // otherwise be taken for this one.
    errno = 0;
    const double value = std::strtod(text, &end);
    // If no character was consumed (an empty text or "N52"), invalid_argument is thrown. It and
    // out_of_range both derive from std::logic_error, which readAirportElement catches.
    if (end == text) {
        throw std::invalid_argument("invalid stod argument");
    }
    if (errno == ERANGE) {
        throw std::out_of_range("stod argument out of range");
    }
    return value;
}

void lf_loadDocument(pugi::xml_document& document, const std::filesystem::path& path) {
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    if (!result) {
        throw std::runtime_error(
            fmtlib::format("{} not loaded: {}", platform::utf8FromPath(path), result.description()));
    }
}

// Each airport element is appended in file order, then the whole list is sorted by code once,
// because gf_findAirportByCode's lower_bound depends on that order.
void lf_readAirportList(const std::filesystem::path& path) {
    pugi::xml_document document;
    lf_loadDocument(document, path);
    const pugi::xml_node airports = document.child("airports");
    if (!airports) {
        throw std::runtime_error("Missing <airports> root in: " + platform::utf8FromPath(path));
    }
    for (const pugi::xml_node airport : airports.children("airport")) {
        readAirportElement(airport, airport.attribute("code").value());
    }
    std::sort(airportList.begin(), airportList.end(),
              [](const AirportRecord& a, const AirportRecord& b) { return a.code < b.code; });
    gf_writeLogPlain(fmtlib::format("{} airports read from '{}'", airportList.size(), platform::utf8FromPath(path)));
}

}  // namespace

// Reads only once per run: after a success, later calls return at once, whatever file they name,
// and report whether any airport was read. Any exception while reading becomes a
// UserErrorException with code 88, and airportsRead stays false so that a later call tries again.
bool gf_readAirports(const std::filesystem::path& fileName) {
    if (airportsRead) {
        return !airportList.empty();
    }
    const std::filesystem::path path = dataPaths.inputFolder / fileName;
    try {
        // Reserving the full capacity up front keeps appends from reallocating; shrink_to_fit
        // gives back the unused room once the count is known.
        if (airportList.capacity() < kAirportListCapacity) {
            airportList.reserve(kAirportListCapacity);
        }
        lf_readAirportList(path);
        airportList.shrink_to_fit();
    } catch (const std::exception& error) {
        throw qrx::UserErrorException(kListReadError, error.what());
    }
    airportsRead = true;
    return !airportList.empty();
}

// Binary search over the sorted list. It returns nullptr before the list is read, for an empty
// code, or when no record has exactly this code. With duplicate codes, lower_bound yields the
// first of them.
const AirportRecord* gf_findAirportByCode(std::string_view code) {
    if (!airportsRead || code.empty()) {
        return nullptr;
    }
    const auto found = std::lower_bound(airportList.begin(), airportList.end(), code,
                                        [](const AirportRecord& record, std::string_view wanted) {
                                            return std::string_view{record.code} < wanted;
                                        });
    return found != airportList.end() && found->code == code ? &*found : nullptr;
}

// An element that lacks lat, lon or alt, or whose value does not start with a number, is skipped
// with a log line; text after the number, such as a unit, is ignored. A missing iata attribute
// leaves iata empty, since pugixml gives "" for an absent attribute.
void readAirportElement(const pugi::xml_node& airportElement, const std::string& code) {
    const pugi::xml_attribute lat = airportElement.attribute("lat");
    const pugi::xml_attribute lon = airportElement.attribute("lon");
    const pugi::xml_attribute alt = airportElement.attribute("alt");
    if (!lat || !lon || !alt) {
        gf_writeLogPlain(fmtlib::format("Missing lat/lon/alt for airport '{}'", code));
        return;
    }
    AirportRecord record;
    record.code = code;
    try {
        record.alt = lf_leadingNumber(alt.value());
        record.lat = lf_leadingNumber(lat.value());
        record.lon = lf_leadingNumber(lon.value());
    } catch (const std::logic_error& error) {
        gf_writeLogPlain(fmtlib::format("Error parsing coordinates for airport '{}': {}", code, error.what()));
        return;
    }
    record.iata = airportElement.attribute("iata").value();
    airportList.push_back(std::move(record));
}

// The ICAO-to-name map is rebuilt on each call, and a failed load leaves it empty. For a repeated
// ICAO, try_emplace keeps the first name.
void gf_readAirportNames() {
    airportNames.clear();
    const std::filesystem::path path = dataPaths.inputFolder / kAirportNamesFile;
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        gf_writeLog(fmtlib::format("Failed to load airport names from '{}'", platform::utf8FromPath(path)));
        return;
    }
    const pugi::xml_node names = document.child("AirportNames");
    if (!names) {
        gf_writeLog("No AirportNames node found.");
    }
    for (const pugi::xml_node airport : names.children("airport")) {
        const pugi::xml_attribute icao = airport.attribute("ICAO");
        const pugi::xml_attribute name = airport.attribute("name");
        if (!icao || !name) {
            gf_writeLogPlain("Skipped airport entry with missing ICAO or name");
            continue;
        }
        airportNames.try_emplace(icao.value(), name.value());
    }
    gf_writeLogPlain(
        fmtlib::format("{} airport names read from '{}'", airportNames.size(), platform::utf8FromPath(path)));
}

// Example: code "EHAM" with iata "AMS" gives "EHAM (AMS)". An empty code shows as "?", and an
// empty iata adds nothing.
std::string gf_iataSuffix(const AirportRecord& record) {
    std::string label = record.code.empty() ? "?" : record.code;
    if (!record.iata.empty()) {
        label += fmtlib::format(" ({})", record.iata);
    }
    return label;
}

const AirportRecord* findClosestAirport(const GeoPosition& position) {
    // The nearest airport within reach and the next nearest, its neighbour,
    // wherever either stands in the list's order (the first of equals).
    double bestNm = kNoDistanceNm;
    double neighbourNm = kNoDistanceNm;
    const AirportRecord* closest = nullptr;
    const AirportRecord* neighbour = nullptr;
    for (const AirportRecord& airport : airportList) {
        const double distanceNm = gf_greatCircleDistanceNm(position, {airport.lat, airport.lon});
        if (distanceNm > kAirportReachNm) {
            continue;
        }
        // A new best pushes the old best down to neighbour; the strict comparisons keep the
        // earlier of equal distances.
        if (distanceNm < bestNm) {
            neighbour = closest;
            neighbourNm = bestNm;
            closest = &airport;
            bestNm = distanceNm;
        } else if (distanceNm < neighbourNm) {
            neighbour = &airport;
            neighbourNm = distanceNm;
        }
    }
    if (closest == nullptr || neighbour == nullptr) {
        return closest;
    }
    gf_writeLogPlain(fmtlib::format("Airport {} is closest, neighbour is {}", closest->code, neighbour->code));
    std::string closestStand;
    std::string neighbourStand;
    const double closestStandNm = gf_readDestApfForClosestStand(closest->code, position, closestStand);
    const double neighbourStandNm = gf_readDestApfForClosestStand(neighbour->code, position, neighbourStand);
    // On equal stand distances the nearest airport is kept.
    if (neighbourStandNm >= closestStandNm) {
        return closest;
    }
    gf_writeLogPlain(fmtlib::format(
        "Airport {} is closest, but stand {} at neighbouring airport {} is closer at {:.0f} meters ...",
        closest->code, neighbourStand, neighbour->code, neighbourStandNm * kMetresPerNm));
    return neighbour;
}

// Upper-cases the first four characters and returns the first airport, in list order, whose code
// is a prefix of them; "eham departure" gives "EHAM". Since the list is sorted, a shorter code
// that is a prefix of a longer one comes first and wins. The result is empty when nothing matches
// or the list is empty.
std::string gf_matchAirportCode(std::string_view text) {
    std::string head(text.substr(0, kMatchedCodeLength));
    std::transform(head.begin(), head.end(), head.begin(), toUpperChar);
    // An airport without a code would begin every text.
    const auto match = std::find_if(airportList.begin(), airportList.end(), [&head](const AirportRecord& airport) {
        return !airport.code.empty() && std::string_view(head).starts_with(airport.code);
    });
    return match == airportList.end() ? std::string() : match->code;
}

// The code framed by dashes is looked for as stored, then fully lower-cased, so "x-EHAM-y" and
// "x-eham-y" match while "x-Eham-y" does not.
bool gf_containsDashedCode(std::string_view text, const AirportRecord& record) {
    if (record.code.empty()) {
        return false;  // "--" is no airport's code
    }
    std::string pattern = fmtlib::format("-{}-", record.code);
    if (text.find(pattern) != std::string_view::npos) {
        return true;
    }
    std::transform(pattern.begin(), pattern.end(), pattern.begin(), toLowerChar);
    return text.find(pattern) != std::string_view::npos;
}
