/*
 * Holds the shared setup of the add-on airport scan tests. The constructor makes the data folders
 * and an empty packages folder with Community and Official, points both simulator install settings
 * at that folder and switches the scan on. The helpers write BGL files and manifests below it and
 * name the files the scan writes under the airports folder.
 */
#include "scanner/support/airport_scan_fixture.h"

#include "core/core_state.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "liveries/liveries_state.h"

namespace fs = std::filesystem;

namespace test {

// Stands are numbered 1 to standCount and keep every other field at its default; a count of 0
// gives none, so the builder then writes no parking list.
BglAirport makeBglAirport(const std::string& icao, int standCount) {
    BglAirport airport;
    airport.icao = icao;
    for (int number = 1; number <= standCount; ++number) {
        airport.parkings.push_back({.number = static_cast<std::uint32_t>(number)});
    }
    return airport;
}

AirportScanTest::AirportScanTest() {
    makeDataFolders();
    fs::create_directories(packages / "Community");
    fs::create_directories(packages / "Official");
    MSFS_INSTALL_PATH.value = packages.string();
    MSFS_2024_INSTALL_PATH.value = packages.string();
    dbase.publisherGroups.push_back({"TropicalSim"});
    SCAN_AIRPORTS.value = true;
}

// Clears the run stop flag so the next test does not start stopped.
AirportScanTest::~AirportScanTest() { runStopRequested = false; }

std::string AirportScanTest::addBgl(const fs::path& relative, const BglAirport& airport) const {
    // make_preferred turns each separator into this system's, so the returned path matches the one
    // the scan finds.
    const fs::path file = packages / fs::path(relative).make_preferred();
    writeBgl(file, BglBuilder().airport(airport).bytes());
    return file.string();
}

void AirportScanTest::addManifest(const fs::path& package, std::string_view text) const {
    writeBytes(packages / package / "manifest.json", text);
}

fs::path AirportScanTest::thirdparty(const std::string& name) const {
    return folder() / "airports" / "my_thirdparty" / name;
}

fs::path AirportScanTest::simaddon(const std::string& name) const {
    return folder() / "airports" / "my_simaddon" / name;
}

std::string AirportScanTest::text(const fs::path& path) { return fs::exists(path) ? readBytes(path) : "<none>"; }

}  // namespace test
