// The program itself, its window on an X server of the test's own, which
// then ends (as when Xvfb ends or a remote session closes), alone or while a
// SIGTERM arrives: the program closes as by its close box, within 15 s and
// with exit status 0, the closing in its log and its settings whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <poll.h>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "run/support/program_fixture.h"
#include "support/child_process.h"
#include "support/http_server.h"
#include "support/stand_in_sim.h"
#include "support/temp_folder.h"

// Last: Xlib's macros (Status, None) would clash with the names above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Contains;

constexpr auto kStartLimit = 20s;
constexpr auto kCloseLimit = 15s;
constexpr auto kPollInterval = 50ms;

// The display number that Xvfb writes once it listens.
std::string lf_readDisplayNumber(int from) {
    std::string line;
    pollfd ready{from, POLLIN, 0};
    char character = 0;
    while (::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kStartLimit).count())) == 1 &&
           ::read(from, &character, 1) == 1 && character != '\n') {
        line += character;
    }
    if (line.empty()) {
        throw std::runtime_error("Xvfb named no display");
    }
    return line;
}

// An Xvfb of its own, on the first free display number, which it names once
// it listens. It ends with this object, or with stop(). It never resets: an X
// server resets when its last client leaves (the test's look for the window,
// before the program has connected), refuses connections meanwhile, and may
// then listen on another display number.
class OwnXServer {
public:
    explicit OwnXServer(const fs::path& errors) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe for Xvfb");
        }
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        server_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp",
                                                 "-screen", "0", "1024x768x24"},
                        -1, ready[1], errorFile);
        ::close(ready[1]);
        ::close(errorFile);
        name_ = ":" + lf_readDisplayNumber(ready[0]);
        ::close(ready[0]);
    }

    const std::string& name() const { return name_; }
    // SIGTERM, as when the session ends; the server ends in its own time.
    void stop() { server_->stop(0ms); }

private:
    std::optional<test::ChildProcess> server_;
    std::string name_;
};

// Whether a window titled "Vantrel" is shown on the display. The test's own
// connection closes at once: the server's end must not reach the test.
bool lf_windowShown(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        return false;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned index = 0; index < count && !shown; ++index) {
            XWindowAttributes attributes{};
            char* title = nullptr;
            shown = XGetWindowAttributes(display, children[index], &attributes) != 0 &&
                    attributes.map_state == IsViewable && XFetchName(display, children[index], &title) != 0 &&
                    std::string(title) == "Vantrel";
            if (title != nullptr) {
                XFree(title);
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}

bool lf_waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

std::vector<std::string> lf_lines(const fs::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct LossCase {
    const char* name;
    bool sigtermToo;  // a SIGTERM arrives as the server ends
};

void PrintTo(const LossCase& lossCase, std::ostream* out) { *out << lossCase.name; }

class DisplayLoss : public testing::TestWithParam<LossCase> {
protected:
    DisplayLoss() {
        test::writeProgramFolder(program());
        sim_.writeSimConnectCfg(program());
        test::writeSimulatorInstallation(packages());
        fs::create_directories(settingsFile().parent_path());
        test::writeBytes(settingsFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<parameters>\n"
                                         "  <parameter name=\"MSFS_INSTALL_PATH\" value=\"" + packages().string() +
                                             "\"/>\n  <parameter name=\"SCAN_AIRPORTS\" value=\"false\"/>\n"
                                             "</parameters>\n");
    }

    fs::path program() const { return root_ / "program"; }
    fs::path packages() const { return root_ / "user" / "MSFS" / "Packages"; }
    fs::path settingsFile() const { return root_ / "user" / "Roaming" / "Vantrel" / "parameters.xml"; }

    // Starts the program in its folder, its output and errors into files.
    std::unique_ptr<test::ChildProcess> start(const std::string& displayName) {
        const test::ScopedEnvironment display("DISPLAY", displayName);
        const test::WorkingFolder inProgramFolder(program());
        const int output = ::open((root_ / "output.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int errors = ::open((root_ / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        auto started = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{VANTREL_BINARY_DIR "/vantrel"}, -1, output, errors);
        ::close(output);
        ::close(errors);
        return started;
    }

    // The stand-in's "MSFS 2020 (11.0.282174.999) connected".
    bool linkedToSimulator() const {
        const auto lines = lf_lines(program() / "Log.txt");
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("MSFS 2020 (") && line.ends_with(") connected");
        });
    }

    test::TempFolder root_;
    test::ScopedEnvironment appData_{"APPDATA", (root_ / "user" / "Roaming").string()};
    test::ScopedEnvironment localAppData_{"LOCALAPPDATA", (root_ / "user" / "Local").string()};
    test::ScopedEnvironment downloads_{"VANTREL_DOWNLOAD_BASE", test::HttpServer::unreachableBaseUrl()};
    // The flight is not running: the program waits for it, linked to the
    // simulator, and opens none of the feed's fixed ports.
    vantrel::test::StandInSim sim_{nlohmann::json{{"running", false}}};
};

TEST_P(DisplayLoss, ClosesAsByItsCloseBox) {
    OwnXServer server(root_ / "xvfb.txt");
    const auto vantrel = start(server.name());
    ASSERT_TRUE(lf_waitFor([&] { return lf_windowShown(server.name()); }))
        << "no window on " << server.name() << "; the program's errors: " << test::readBytes(root_ / "errors.txt")
        << "; the X server's: " << test::readBytes(root_ / "xvfb.txt");
    ASSERT_TRUE(lf_waitFor([this] { return linkedToSimulator(); })) << "not linked to the simulator";

    server.stop();
    const auto exitCode = GetParam().sigtermToo ? vantrel->stop(kCloseLimit) : vantrel->waitForExit(kCloseLimit);

    EXPECT_EQ(exitCode, std::optional<int>{0});
    EXPECT_EQ(test::readBytes(root_ / "errors.txt"), "");
    const auto log = lf_lines(program() / "Log.txt");
    if (!GetParam().sigtermToo) {
        EXPECT_THAT(log, Contains("===> Display lost: the connection to the X display " + server.name() +
                                  " broke, closing Vantrel ..."));
    }
    EXPECT_THAT(log, Contains("===> Exiting: USER CLOSED SIM"));
    EXPECT_THAT(log, Contains("SimConnect closed ok"));
    // The window's position is saved last, with the time of the end.
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log.back(), testing::MatchesRegex("[A-Z][a-z][a-z] [A-Z][a-z][a-z] [0-9][0-9] "
                                                  "[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9][0-9][0-9][0-9]"));
    pugi::xml_document settings;
    ASSERT_TRUE(settings.load_file(settingsFile().c_str()));
    EXPECT_STREQ(settings.child("parameters").find_child_by_attribute("name", "MSFS_INSTALL_PATH")
                     .attribute("value").value(), packages().c_str());
    EXPECT_TRUE(settings.child("parameters").find_child_by_attribute("name", "MAIN_WINDOW_X"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayLoss,
                         testing::Values(LossCase{"Alone", false}, LossCase{"WithSigterm", true}),
                         [](const testing::TestParamInfo<LossCase>& lossCase) { return lossCase.param.name; });

}  // namespace
