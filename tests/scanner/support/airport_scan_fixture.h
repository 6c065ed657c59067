#pragma once
// A scanner test with a simulator's packages folder (Official and
// Community, both empty at first) in which the test places add-on airports,
// a download server that serves nothing unless the test says so, and the
// scan of add-on airports switched on.

#include <filesystem>
#include <string>
#include <string_view>

#include "scanner/support/bgl_builder.h"
#include "scanner/support/scanner_fixture.h"
#include "support/http_server.h"
#include "support/temp_folder.h"

namespace test {

// An airport of a BGL file with that many stands, numbered from 1.
BglAirport makeBglAirport(const std::string& icao, int standCount);

class AirportScanTest : public ScannerTest {
protected:
    AirportScanTest();
    ~AirportScanTest() override;

    // A BGL file of the airport below the packages folder; its full path,
    // with this system's separator throughout, as the scan finds it.
    std::string addBgl(const std::filesystem::path& relative, const BglAirport& airport) const;
    void addManifest(const std::filesystem::path& package, std::string_view text) const;
    std::filesystem::path thirdparty(const std::string& name) const;
    std::filesystem::path simaddon(const std::string& name) const;
    // The file's bytes; "<none>" when it does not exist.
    static std::string text(const std::filesystem::path& path);

    const std::filesystem::path packages = folder() / "Packages";
    HttpServer server;  // the download server, without stock files unless a test serves some
    const ScopedEnvironment downloadBase{"VANTREL_DOWNLOAD_BASE", server.baseUrl()};
};

}  // namespace test
