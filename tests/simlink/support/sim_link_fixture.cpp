/*
 * Drives the link tests against a StandInSim. startSim builds the simulator and writes its
 * SimConnect configuration into the log folder. startLink reserves the queues and starts the
 * client, and connect does both and waits for a connected, running simulator. Each test begins and
 * ends with resetSimLinkState. Posted results are taken under simResultMutex and kept in results_
 * between waits, so createAircraft's leftovers reach waitForResults.
 */
#include "simlink/support/sim_link_fixture.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "core/core_state.h"
#include "core/run_flags.h"
#include "simlink/sim_client.h"
#include "simlink/sim_commands.h"
#include "simlink/simlink_state.h"
#include "simlink/sim_results.h"
#include "simlink/user_aircraft.h"
#include "ui/status/main_window.h"
#include "ui/status/message_line.h"

namespace sc = platform::simconnect;

namespace test {

nlohmann::json simScenario() {
    return {{"simulator", "KittyHawk"},
            {"frameRate", 60},
            {"titles", {kCreatableTitle}},
            {"createDelayFrames", 2},
            {"user",
             {{"title", "Cessna 152 Asobo"},
              {"atcModel", "C152"},
              {"latitudeDeg", 47.5},
              {"longitudeDeg", 8.5},
              {"altitudeFt", 1400.0},
              {"altAboveGroundFt", 0.0},
              {"onGround", true}}}};
}

// The condition is checked before the deadline, so a true condition returns at once and a false
// one is still checked once with a zero timeout; between checks it sleeps 2 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

// Resets the link first, then the results, flags and window fields; userModelKnown goes back to
// true and every other flag to false.
void resetSimLinkState() {
    gf_resetSimLink();
    {
        const std::lock_guard lock(simResultMutex);
        simResults.clear();
    }
    simFrameRate = 0.0F;
    msfs2020Selected = false;
    userOnGround = false;
    simUtcSeconds = 0;
    userHalfSpanNm = 0.0;
    runStopRequested = false;
    userCloseRequested = false;
    closingReason = ClosingReason::NotYetSet;
    restartDelaySec = 0;
    simDataArrived = false;
    MainWindow::simConnected = false;
    MainWindow::simRunningShown = false;
    MainWindow::userModelKnown = true;
    MainWindow::simModeText = "";
    MainWindow::userTitleText = "";
    MainWindow::userStandText = "";
    gf_clearError();
    gf_clearMessage();
}

// Resetting in both the constructor and the destructor keeps one test's link state out of the
// next.
SimLinkTest::SimLinkTest() { resetSimLinkState(); }

SimLinkTest::~SimLinkTest() { resetSimLinkState(); }

void SimLinkTest::startSim(const nlohmann::json& scenario, bool msfs2020) {
    // Any previous simulator is destroyed when sim_ takes the new one.
    sim_ = std::make_unique<vantrel::test::StandInSim>(scenario);
    sim_->writeSimConnectCfg(log.folder().path());
    msfs2020Selected = msfs2020;
}

void SimLinkTest::startLink() {
    gf_reserveSimQueues();
    gf_startSimClient();
}

void SimLinkTest::connect(const nlohmann::json& scenario, bool msfs2020) {
    startSim(scenario, msfs2020);
    startLink();
    // On a timeout the message line is printed, since it holds the link's error.
    ASSERT_TRUE(waitUntil([] { return MainWindow::simConnected && simRunning; })) << messageLine();
}

std::vector<SimResult> SimLinkTest::takeResults() {
    const std::lock_guard lock(simResultMutex);
    // Moves the list out and leaves it empty, so each result is taken only once.
    return std::exchange(simResults, {});
}

std::vector<SimResult> SimLinkTest::waitForResults(SimResultKind kind, std::size_t count) {
    // The wait's outcome is ignored: on a timeout, whatever has arrived is returned. Results of
    // every kind come back, not just the counted kind, and results_ is emptied.
    waitUntil([&] {
        for (const SimResult& result : takeResults()) {
            results_.push_back(result);
        }
        return std::count_if(results_.begin(), results_.end(),
                             [&](const SimResult& result) { return result.kind == kind; }) >=
               static_cast<std::ptrdiff_t>(count);
    });
    return std::exchange(results_, {});
}

void SimLinkTest::requestAircraftInRange() {
    const std::lock_guard lock(simQueueMutex);
    // Holds simQueueMutex around the call, the lock under which lf_linkEnded also reads the
    // handle.
    ASSERT_EQ(sc::SimConnect_RequestDataOnSimObjectType(hSimConnect, gf_simId(SimRequestId::AircraftInRange),
                                                        gf_simId(SimDefinitionId::AircraftInRange), 20000,
                                                        sc::SimObjectType::Aircraft),
              sc::kOk);
}

SimResult SimLinkTest::createAircraft(const std::string& tailNumber, std::uint32_t aircraftId, std::string_view title,
                                      double altitudeFt) {
    CreateRequest request;
    // The seventh value is 1 only when the altitude is 0 or below.
    request.initPos = {47.501, 8.501, altitudeFt, 0.0, 0.0, 90.0, altitudeFt > 0.0 ? 0U : 1U, 0};
    request.tailNumber = tailNumber;
    request.liveryTitle = title;
    request.aircraftId = aircraftId;
    gf_queueCreate(request);
    SimResult found;
    // Each round asks for the aircraft in range and gives the link 20 ms. The first creation
    // result for this aircraftId ends the wait, and every other result is kept in results_ for
    // later waits.
    waitUntil([&] {
        requestAircraftInRange();
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
        for (const SimResult& result : takeResults()) {
            const bool created = result.kind == SimResultKind::LiveCreated ||
                                 result.kind == SimResultKind::StaticCreated ||
                                 result.kind == SimResultKind::CreateFailed;
            if (created && result.value == aircraftId) {
                found = result;
                return true;
            }
            results_.push_back(result);
        }
        return false;
    });
    // A default SimResult when no matching result arrived in time.
    return found;
}

std::vector<std::string> SimLinkTest::callsSince(std::uint64_t from, const std::vector<std::string>& types) {
    std::vector<std::string> calls;
    for (const nlohmann::json& entry : sim_->journal(from)) {
        const std::string type = entry.at("type");
        if (std::find(types.begin(), types.end(), type) != types.end()) {
            calls.push_back(type);
        }
    }
    return calls;
}

std::uint64_t SimLinkTest::journalEnd() {
    const nlohmann::json journal = sim_->journal();
    // The index one past the last entry, or 0 for an empty journal, ready to pass to callsSince.
    return journal.empty() ? 0 : journal.back().at("index").get<std::uint64_t>() + 1;
}

std::string SimLinkTest::messageLine() {
    const std::lock_guard lock(MainWindow::messageMutex);
    // An error takes the line over a message.
    return MainWindow::errorText.empty() ? MainWindow::messageText : MainWindow::errorText;
}

bool SimLinkTest::logged(const std::string& line) const {
    const std::vector<std::string> lines = log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace test
