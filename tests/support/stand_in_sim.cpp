/*
 * Runs vantrel-sim as a child process and talks to it over two pipes with a line protocol: each
 * command line sent gets one JSON answer line back. The constructor writes the scenario, starts
 * the process with port 0, and reads the first line to learn the port it actually listens on;
 * writeSimConnectCfg then points a client at that port. state and journal go through command,
 * which writes a line and parses one answer line. The waiting helpers repeat these queries until a
 * condition holds or a deadline passes. pending_ keeps the bytes read past the last newline
 * between reads.
 */
#include "support/stand_in_sim.h"

#include <array>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace vantrel::test {

namespace {

// write may take fewer bytes than asked, so this loops until the whole text has gone; any return
// of zero or less throws.
void lf_writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count <= 0) {
            throw std::runtime_error("vantrel-sim does not take commands");
        }
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

StandInSim::StandInSim(const nlohmann::json& scenario) {
    const std::filesystem::path scenarioPath = folder_ / "scenario.json";
    std::ofstream(scenarioPath) << scenario.dump(2);
    const std::string executable = VANTREL_BINARY_DIR "/tools/sim/vantrel-sim";
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    // Two pipes: the child reads input[0] while the parent writes input[1], and the child writes
    // output[1] while the parent reads output[0].
    if (::pipe2(input.data(), O_CLOEXEC) != 0 || ::pipe2(output.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for vantrel-sim");
    }
    process_ = std::make_unique<::test::ChildProcess>(
        std::vector<std::string>{executable, "--port", "0", scenarioPath.string()}, input[0], output[1]);
    ::close(input[0]);
    ::close(output[1]);
    toSim_ = input[1];
    fromSim_ = output[0];
    // The first line must be an object with listening.port; at() throws if either is missing.
    // Startup gets 10 s.
    const auto first = nlohmann::json::parse(readLine(std::chrono::seconds{10}));
    port_ = first.at("listening").at("port").get<std::uint16_t>();
}

// The process object is released first, then the parent's two pipe ends.
StandInSim::~StandInSim() {
    process_.reset();
    ::close(toSim_);
    ::close(fromSim_);
}

void StandInSim::writeSimConnectCfg(const std::filesystem::path& folder) const {
    std::ofstream(folder / "SimConnect.cfg") << "[SimConnect]\nProtocol=IPv4\nAddress=127.0.0.1\nPort=" << port_
                                               << "\n";
}

// Returns a buffered line if there is one; otherwise it waits for data with the time left and
// appends what arrives. Extra lines stay in pending_ for later calls.
std::string StandInSim::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // Rounded up, so 0.4 ms left becomes a 1 ms poll rather than a 0 ms one, which would
        // return at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fromSim_, POLLIN, 0};
        // No time left, a poll time-out or a poll error all throw.
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("no answer from vantrel-sim");
        }
        char buffer[65536];
        const ssize_t count = ::read(fromSim_, buffer, sizeof buffer);
        if (count <= 0) {
            throw std::runtime_error("vantrel-sim has ended");
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

// value("ok", false) treats a missing "ok" as a refusal; the error names the command and the whole
// answer.
nlohmann::json StandInSim::command(const std::string& line, std::chrono::milliseconds timeout) {
    lf_writeAll(toSim_, line + "\n");
    nlohmann::json answer = nlohmann::json::parse(readLine(timeout));
    if (!answer.value("ok", false)) {
        throw std::runtime_error("vantrel-sim refused '" + line + "': " + answer.dump());
    }
    return answer;
}

nlohmann::json StandInSim::journal(std::uint64_t from, const std::string& type, std::chrono::milliseconds timeout) {
    // The type is appended only when it is not empty: from 3 with type "X" sends "journal 3 X".
    return command("journal " + std::to_string(from) + (type.empty() ? "" : " " + type), timeout).at("journal");
}

// Reads the whole journal from index 0 each round, so the count includes packets from earlier in
// the test; the pause between rounds is 5 ms.
nlohmann::json StandInSim::waitForPackets(const std::string& type, std::size_t count,
                                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        nlohmann::json packets = journal(0, type);
        if (packets.size() >= count) {
            return packets;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("vantrel-sim received " + std::to_string(packets.size()) + " of " +
                                     std::to_string(count) + " " + type + " packets");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
}

nlohmann::json StandInSim::waitForState(const std::function<bool(const nlohmann::json&)>& condition,
                                        std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        nlohmann::json current = state();
        if (condition(current)) {
            return current;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("vantrel-sim never reached the awaited state: " + current.dump());
        }
        // The state is polled every 20 ms; the error carries the last state seen.
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
    }
}

// Returns the first object that has the field with an equal JSON value. The pointer points into
// the given state and is valid only while that state lives.
const nlohmann::json* StandInSim::findObject(const nlohmann::json& state, const std::string& field,
                                             const nlohmann::json& value) {
    for (const nlohmann::json& object : state.at("objects")) {
        if (object.contains(field) && object.at(field) == value) {
            return &object;
        }
    }
    return nullptr;
}

// Takes two hex digits per byte; a last odd digit is ignored, so "0a1" gives one byte, 0x0a. A
// pair that is not hex makes stoul throw.
std::vector<std::byte> StandInSim::packetBytes(const nlohmann::json& entry) {
    const std::string hex = entry.at("hex");
    std::vector<std::byte> bytes;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
        bytes.push_back(static_cast<std::byte>(std::stoul(hex.substr(index, 2), nullptr, 16)));
    }
    return bytes;
}

}  // namespace vantrel::test
