/*
 * Builds a complete working environment for the program under temporary folders and runs its real
 * entry point, wWinMain, inside the test process. The constructor points the user's folder
 * variables at the fixture's own folder and the download base at an unreachable server. It then
 * writes the program folder, the simulator's configuration, a simulator installation and two
 * settings entries, and the destructor restores the product data folder and the run clock.
 * runProgram runs wWinMain on the calling thread while an actor thread drives it, the two sharing
 * only an atomic end flag. The log helpers read the Log.txt the program writes into the folder.
 */
#include "run/support/program_fixture.h"

#include <gmock/gmock.h>

#include <fstream>

#include "core/data_paths.h"
#include "core/settings.h"
#include "liveries/liveries_state.h"
#include "platform/window/backend.h"
#include "platform/window/user_input.h"
#include "records/clock.h"
#include "run/closing_down.h"
#include "run/program_start.h"
#include "run/run_state.h"
#include "simlink/simlink_state.h"
#include "support/http_server.h"
#include "ui/status/main_window.h"

namespace test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Counted from the moment the actor returns, not from the start of the run; once it passes, the
// watchdog fails the test and closes the window itself.
constexpr auto kProgramTimeLimit = 60s;
constexpr int kWaitCompression = 20;

}  // namespace

void writeSimulatorInstallation(const fs::path& packages) {
    const fs::path aircraft = packages / "Community" / "aig-aitraffic-oci-beta" / "SimObjects" / "Airplanes" /
                              "AIG_B738";
    fs::create_directories(aircraft);
    fs::create_directories(packages / "Official");
    // The title written here is the same one standInScenario lists under "titles".
    std::ofstream(aircraft / "aircraft.cfg") << "[GENERAL]\nicao_type_designator = \"B738\"\n[FLTSIM.0]\n"
                                                "title = \"AIG KLM B738 PH-BXA\"\nicao_airline = \"KLM\"\n"
                                                "atc_id = \"PH-BXA\"\n";
}

void writeProgramFolder(const fs::path& folder) {
    fs::create_directories(folder / "docs");
    fs::create_directories(folder / "input");
    // std::filesystem::copy_file with default options throws when the target already exists, so
    // this needs a fresh folder. The .enc files come from the build tree and the airport lists
    // from the source tree.
    for (const char* name : {"dbase.enc", "AIG-regcodes.enc"}) {
        fs::copy_file(fs::path(VANTREL_BINARY_DIR) / "input" / name, folder / "input" / name);
    }
    for (const char* name : {"airports_msfs.xml", "airports_msfs_names.xml"}) {
        fs::copy_file(fs::path(VANTREL_SOURCE_DIR) / "data" / name, folder / "input" / name);
    }
}

nlohmann::json standInScenario() {
    return {{"running", true},
            {"frameRate", 30},
            {"zulu", {{"timeOfDayS", 43200}, {"dayOfYear", 100}, {"year", 2025}}},
            {"titles", {"AIG KLM B738 PH-BXA"}},
            {"user",
             {{"title", "Airbus A320 Neo Asobo"},
              {"atcModel", "A320"},
              {"latitudeDeg", 47.4580},
              {"longitudeDeg", 8.5480},
              {"altitudeFt", 1417},
              {"headingRad", 1.0},
              {"onGround", true},
              {"altAboveGroundFt", 0}}}};
}

// userFolder_ is declared before the three ScopedEnvironment members, so it already exists when
// their initializers read its path. savedDataFolder_ takes productDataFolder before the body
// overwrites it.
ProgramTest::ProgramTest()
    : appData_("APPDATA", (userFolder_ / "Roaming").string()),
      localAppData_("LOCALAPPDATA", (userFolder_ / "Local").string()),
      downloads_("VANTREL_DOWNLOAD_BASE", HttpServer::unreachableBaseUrl()),
      savedDataFolder_(productDataFolder) {
    productDataFolder = path.parent_path();
    writeProgramFolder(folder());
    sim.writeSimConnectCfg(folder());
    writeSimulatorInstallation(userFolder() / "MSFS" / "Packages");
    // The install path points at the Packages folder just written, and airport scanning is
    // switched off.
    writeEntries({{"MSFS_INSTALL_PATH", (userFolder() / "MSFS" / "Packages").string()},
                  {"SCAN_AIRPORTS", "false"}});
    restartRequested = false;
    msfs2020Selected = true;
}

ProgramTest::~ProgramTest() {
    productDataFolder = savedDataFolder_;
    // Replaces the compressing clock that runProgram set with an empty one.
    gf_setRunClock({});
}

int ProgramTest::runProgram(const std::function<void()>& actor) {
    // The headless backend has to be chosen before wWinMain creates the main window.
    EXPECT_TRUE(platform::window::selectBackend(platform::window::Backend::headless));
    gf_setRunClock({[] { return std::chrono::steady_clock::now(); },
                    [](std::chrono::milliseconds duration) {
                        // A 1500 ms wait sleeps 75 ms and a 100 ms wait sleeps 5 ms, while a 99 ms
                        // wait sleeps in full.
                        std::this_thread::sleep_for(duration >= 100ms ? duration / kWaitCompression : duration);
                    }});
    // The actor thread captures this by reference, so the join below must happen before it leaves
    // scope.
    std::atomic<bool> ended{false};
    std::thread acting([&] {
        actor();
        const auto deadline = std::chrono::steady_clock::now() + kProgramTimeLimit;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        if (!ended) {
            ADD_FAILURE() << "the program did not end";
            // closeWindow first waits for the main window's handle, so an actor that returns early
            // still has the window closed once it exists.
            closeWindow();
        }
    });
    const int exitCode = wWinMain(nullptr, nullptr, nullptr, 0);
    // The watchdog polls every 10 ms, so it notices the end of the run at most about 10 ms late.
    ended = true;
    acting.join();
    return exitCode;
}

// The condition is tested before the clock, so a condition that already holds returns true even
// with a zero timeout. Otherwise it is polled every 10 ms.
bool ProgramTest::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool ProgramTest::waitForCycles(std::uint32_t cycles) {
    return waitFor([cycles] { return cycleCounter >= cycles; });
}

void ProgramTest::closeWindow() {
    waitFor([] { return MainWindow::hwnd.load() != nullptr; });
    platform::window::closeWindow(MainWindow::hwnd);
}

// A missing Log.txt leaves the stream failed, and the result is then empty.
std::vector<std::string> ProgramTest::programLog() const {
    std::ifstream file(folder() / "Log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each search starts at the line the previous text matched, not after it, so two texts can match
// one line: {"abc", "ab"} passes on a log holding only "abc". An empty list passes, and only the
// first missing text is reported.
bool ProgramTest::loggedInOrder(const std::vector<std::string>& expected) const {
    const std::vector<std::string> lines = programLog();
    auto at = lines.begin();
    for (const std::string& text : expected) {
        at = std::find_if(at, lines.end(), [&text](const std::string& line) { return line.find(text) != line.npos; });
        if (at == lines.end()) {
            ADD_FAILURE() << "not logged in order: " << text;
            return false;
        }
    }
    return true;
}

}  // namespace test
