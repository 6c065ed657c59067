/*
 * Runs the rt-peer tool as a child process in a scratch folder of its own and reads back what it
 * leaves there. The constructor writes the scenario to scenario.txt, opens output.txt and
 * error.txt for the process's standard output and error, and starts it with a command line built
 * from the options. The peer itself writes received.txt, which it is told to use through --record.
 * receivedLines, waitForLine, output and errorOutput re-read these files on every call, so each
 * sees only what has been written so far. waitForExit and stop hand over to the ChildProcess.
 */
#include "support/rt_peer.h"

#include <fcntl.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace test {

namespace {

using namespace std::chrono_literals;

// Pause between re-reads of received.txt in waitForLine; with the 10 s default that is at most
// about a thousand reads.
constexpr auto kPollInterval = 10ms;

// Builds the argument list: the tool under the build folder, both ports and the record file, then
// one argument per option that is set, with the scenario path always last. For example, the
// default options with linkPort 5000 and silent give ... --record <folder>/received.txt --connect
// 5000 --silent <folder>/scenario.txt.
std::vector<std::string> lf_command(const std::filesystem::path& folder, const RtPeer::Options& options) {
    std::vector<std::string> arguments{VANTREL_BINARY_DIR "/tools/rt-peer/rt-peer",
                                       "--traffic-port",
                                       std::to_string(options.trafficPort),
                                       "--qnh-port",
                                       std::to_string(options.qnhPort),
                                       "--record",
                                       (folder / "received.txt").string()};
    // --connect is passed only when a link port is given.
    if (options.linkPort) {
        arguments.insert(arguments.end(), {"--connect", std::to_string(*options.linkPort)});
    }
    if (options.silent) {
        arguments.emplace_back("--silent");
    }
    if (options.stay) {
        arguments.emplace_back("--stay");
    }
    if (options.once) {
        arguments.emplace_back("--once");
    }
    if (options.hangUp) {
        arguments.emplace_back("--hang-up");
    }
    // An empty text passes no --qnh-each-minute at all.
    if (!options.qnhEachMinute.empty()) {
        arguments.insert(arguments.end(), {"--qnh-each-minute", options.qnhEachMinute});
    }
    arguments.push_back((folder / "scenario.txt").string());
    return arguments;
}

}  // namespace

// The scenario is written before the process starts, so the file exists when the peer is launched.
RtPeer::RtPeer(const std::string& scenario, const Options& options) {
    writeBytes(folder_ / "scenario.txt", scenario);
    // Opens the named file in the scratch folder for writing, creating or emptying it with mode
    // 0644; a failure throws runtime_error naming the path.
    const auto create = [&](const char* name) {
        const std::string path = (folder_ / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + path);
        }
        return fd;
    };
    const int output = create("output.txt");
    const int error = create("error.txt");
    // The descriptors are handed to ChildProcess, with -1 in the place where StandInSim passes its
    // input pipe.
    process_ = std::make_unique<ChildProcess>(lf_command(folder_.path(), options), -1, output, error);
    ::close(output);
    ::close(error);
}

// An empty result from ChildProcess means the process was still running at the time-out; the error
// carries its output so far.
int RtPeer::waitForExit(std::chrono::milliseconds timeout) {
    const auto exitCode = process_->waitForExit(timeout);
    if (!exitCode) {
        throw std::runtime_error("rt-peer has not ended:\n" + output());
    }
    return *exitCode;
}

std::optional<int> RtPeer::stop(std::chrono::milliseconds timeout) { return process_->stop(timeout); }

// Splits on '\n' only: "a\nb\nc" gives {"a", "b"}, and a missing or empty file gives no lines.
std::vector<std::string> RtPeer::receivedLines() const {
    const std::string text = readBytes(folder_ / "received.txt");
    // Only whole lines: the peer may be writing the next one.
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Scans every recorded line from the start on each round, so it returns the earliest match even if
// that line came long ago. The deadline is checked only after a full scan, so even a zero time-out
// reads the file once.
std::string RtPeer::waitForLine(std::string_view prefix, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (const auto& line : receivedLines()) {
            if (line.starts_with(prefix)) {
                return line;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("rt-peer received no line beginning with " + std::string{prefix} + ":\n" +
                                     output());
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string RtPeer::output() const { return readBytes(folder_ / "output.txt"); }

std::string RtPeer::errorOutput() const { return readBytes(folder_ / "error.txt"); }

}  // namespace test
