#include "run/realtraffic_link.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <system_error>

#include "core/calendar.h"
#include "core/core_state.h"
#include "core/format.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "core/units.h"
#include "core/winsock_errors.h"
#include "platform/net/socket_errors.h"
#include "platform/net/tcp_socket.h"
#include "platform/net/winsock.h"
#include "run/feed_readers.h"
#include "run/program_start.h"
#include "run/realtraffic_clients.h"
#include "run/run_state.h"
#include "run/run_traffic.h"
#include "simlink/sim_commands.h"
#include "traffic/aircraft_records.h"
#include "traffic/manager/tick_driver.h"
#include "traffic/removal.h"
#include "traffic/traffic_state.h"
#include "ui/status/main_window.h"
#include "ui/status/message_line.h"
#include "ui/status/program_resources.h"
#include "ui/status/window_updates.h"

namespace {

using platform::net::Ipv4Address;
using platform::net::TcpListener;
using platform::net::TcpSocket;

constexpr double kAttitudeScale = 100000.0;  // pitch and bank, radians
constexpr double kThousand = 1000.0;         // altitude, feet; ground speed, knots

// A client that has not answered the version line within this time is
// not RealTraffic, or is stuck: it is closed, and the wait goes on.
constexpr std::chrono::seconds kHandshakeLimit{10};
// A line that the client has not taken within this time (it reads no more
// and its receive window is full) loses the client, as a failed send does,
// so that the worker never waits on it longer.
constexpr std::chrono::seconds kSendLimit{10};
// Refused clients are logged once per address, for so many addresses.
constexpr std::size_t kRefusedAddressesLogged = 256;

// WSATYPE_NOT_FOUND: getaddrinfo's answer to a port that is no number.
constexpr std::uint32_t kServiceNotFound = 10109;
// One receive; a reply that fills it whole is taken as an overrun.
constexpr std::size_t kReceiveBufferSize = 16384;

// The worker's sockets: the server and its one client (-1, closed, when
// none) with the address it came from, kept for the log once it is gone,
// and the use of Winsock that the server opened with.
struct RealTrafficSockets {
    std::optional<platform::net::WinsockUse> winsock;
    TcpListener listenSocket;
    TcpSocket clientSocket;
    Ipv4Address clientAddress;
};
RealTrafficSockets sockets;

// The server's port (0 while it does not listen), published by the worker
// for other threads, which must not touch the sockets themselves.
std::atomic<std::uint16_t> listenPort{0};

// The addresses of the clients refused so far (worker thread only).
std::set<std::uint32_t> refusedAddresses;

std::string lf_socketErrorText(const std::error_code& error) {
    return gf_winsockErrorText(platform::winsockErrorFromErrno(error.value()));
}

std::uint16_t lf_parsePort(const std::string& port) {
    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || error != std::errc{} || end != port.data() + port.size()) {
        throw std::runtime_error(fmtlib::format("getaddrinfo failed with error {}", kServiceNotFound));
    }
    return number;
}

[[noreturn]] void lf_throwListenError(TcpListener::Step step, const std::string& port, const std::error_code& error) {
    const std::string text = lf_socketErrorText(error);
    switch (step) {
        case TcpListener::Step::resolve:
            throw std::runtime_error(fmtlib::format("getaddrinfo failed with error {}",
                                                    platform::winsockErrorFromErrno(error.value())));
        case TcpListener::Step::socket:
            throw std::runtime_error("socket failed with error " + text);
        case TcpListener::Step::reuseAddress:
            throw std::runtime_error("setsockopt(SO_REUSEADDR) failed");
        case TcpListener::Step::bind:
            throw std::runtime_error("Bind failed at port " + port + " with error " + text);
        case TcpListener::Step::listen:
        case TcpListener::Step::localAddress:
            break;
    }
    throw std::runtime_error("listen failed with error " + text);
}

// A send of the run; its failure means RealTraffic is gone.
bool lf_sendOrLose(std::string_view line) {
    if (sendDataPacket(line)) {
        return true;
    }
    gf_handleLostRealTraffic();
    return false;
}

void lf_repaintStatus() { gf_repaint(WindowRegion::StatusBlock); }

// The live aircraft leave the simulator: the active ones are removed, the
// queued creations cancelled, and the records that are done with erased.
void lf_removeLiveAircraft() {
    for (LiveAc& aircraft : liveAircraft) {
        if (aircraft.simState == SimState::Active) {
            removeAircraftFromSim(aircraft);
        } else if (aircraft.simState == SimState::Adding2Sim && !aircraft.removeWhenCreated) {
            if (gf_cancelQueuedCreate(liveCreateQueue, aircraft.identity.aircraftId)) {
                aircraft.eraseBuffered = true;
            } else {
                aircraft.removeWhenCreated = true;
            }
        }
    }
    std::erase_if(liveAircraft,
                  [](const LiveAc& aircraft) { return aircraft.eraseBuffered || aircraft.eraseRemoved; });
}

// The shortest decimal text that reads back as the value, fixed unless the
// exponent form is shorter: 12345 gives "12345", 100000 gives "1e+05".
std::string lf_shortestText(double value) {
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), end};
}

// The address of an accepted client that may stay, one on this PC; a
// client on another machine is closed before it is sent anything, and
// logged the first time its address comes.
std::optional<Ipv4Address> lf_addressOfClientOnThisPc(TcpSocket& client) {
    const std::optional<Ipv4Address> peer = client.peerAddress();
    const std::optional<Ipv4Address> local = client.localAddress();
    if (peer && local && gf_isClientOnThisPc(*peer, *local)) {
        return peer;
    }
    client.close();
    // Without its address the client is gone already (it reset the
    // connection before it was accepted): nobody was refused.
    if (peer && refusedAddresses.size() < kRefusedAddressesLogged && refusedAddresses.insert(peer->value).second) {
        gf_writeLog(fmtlib::format("RealTraffic link: refused a client at {}; only RealTraffic on this PC is served",
                                   peer->text()));
    }
    return std::nullopt;
}

// One line to the client, whole, within kSendLimit.
bool lf_sendLine(std::string_view line, std::error_code& error) {
    return sockets.clientSocket.isOpen() &&
           sockets.clientSocket.sendAll(std::as_bytes(std::span(line.data(), line.size())), runStopRequested, error,
                                        kSendLimit);
}

// What one receive from the client gave: its status, and the text that
// came (empty for a reply that filled the buffer whole, logged as an
// overrun).
struct ClientReply {
    platform::net::ReceiveResult::Status status = platform::net::ReceiveResult::Status::Failed;
    std::string text;
    std::error_code error;
};

// One receive from the client, waiting no longer than the limit (none: no
// limit).
ClientReply lf_receiveReply(std::optional<std::chrono::milliseconds> limit) {
    std::array<std::byte, kReceiveBufferSize> buffer{};
    ClientReply reply;
    const auto received = sockets.clientSocket.receiveSome(buffer, runStopRequested, reply.error, limit);
    reply.status = received.status;
    if (received.status != platform::net::ReceiveResult::Status::Data) {
        return reply;
    }
    if (received.byteCount == buffer.size()) {
        gf_writeLogIfRunning(fmtlib::format("receive: buffer overrun: {}", received.byteCount));
        return reply;
    }
    reply.text.assign(reinterpret_cast<const char*>(buffer.data()), received.byteCount);
    return reply;
}

// How an accepted client took the version line.
enum class Greeting {
    answered,  // it sent something back within kHandshakeLimit
    hungUp,    // it closed the connection, or the connection failed, first
    silent,    // nothing came within kHandshakeLimit
    stopped,   // a stop flag was set meanwhile
};

Greeting lf_greetClient() {
    std::error_code error;
    if (!lf_sendLine("Qs999=version\r\n", error)) {
        return runStopRequested ? Greeting::stopped : Greeting::hungUp;
    }
    using Status = platform::net::ReceiveResult::Status;
    switch (lf_receiveReply(kHandshakeLimit).status) {
        case Status::Data: return Greeting::answered;
        case Status::TimedOut: return Greeting::silent;
        case Status::Stopped: return Greeting::stopped;
        case Status::Closed:
        case Status::Failed: break;
    }
    return Greeting::hungUp;
}

// A client that is not RealTraffic holds the link no longer: it is closed,
// logged with what it did, and RealTraffic may connect.
void lf_dropClient(std::string_view what) {
    gf_writeLog(fmtlib::format("RealTraffic link: the client at {} {}, closed", sockets.clientAddress.text(), what));
    sockets.clientSocket.close();
    realTrafficConnected = false;
}

// Every accept of the run, the first and each after RealTraffic was lost:
// a client on this PC is greeted with the version line and is RealTraffic
// once it answers within kHandshakeLimit; one that hangs up or fails
// before, or stays silent, is dropped, and the wait goes on. False when no
// client came (see waitForClient) or a stop came during the greeting.
bool lf_acceptRealTraffic() {
    for (;;) {
        if (!waitForClient()) {
            return false;
        }
        switch (lf_greetClient()) {
            case Greeting::answered: return true;
            case Greeting::stopped: return false;
            case Greeting::hungUp: lf_dropClient("hung up before it answered"); break;
            case Greeting::silent:
                lf_dropClient(fmtlib::format("did not answer within {} s", kHandshakeLimit.count()));
                break;
        }
    }
}

}  // namespace

void openServer(const std::string& port) {
    sockets.winsock.emplace();
    if (const int startError = sockets.winsock->startError(); startError != 0) {
        sockets.winsock.reset();
        throw std::runtime_error(fmtlib::format("WSAStartup failed with error {}", startError));
    }
    const std::uint16_t portNumber = lf_parsePort(port);
    std::error_code error;
    TcpListener::Step failedStep = TcpListener::Step::resolve;
    sockets.listenSocket = TcpListener::listen("", portNumber, error, AF_INET, &failedStep);
    if (!sockets.listenSocket.isOpen()) {
        listenPort = 0;
        sockets.winsock.reset();
        lf_throwListenError(failedStep, port, error);
    }
    listenPort = sockets.listenSocket.port();
}

std::uint16_t realTrafficServerPort() { return listenPort; }

bool waitForClient() {
    if (realTrafficConnected || !sockets.listenSocket.isOpen()) {
        return false;
    }
    std::error_code error;
    std::optional<Ipv4Address> address;
    do {
        sockets.clientSocket = sockets.listenSocket.accept(runStopRequested, error);
        if (!sockets.clientSocket.isOpen()) {
            return false;
        }
        address = lf_addressOfClientOnThisPc(sockets.clientSocket);
    } while (!address);
    sockets.clientAddress = *address;
    if (!sockets.clientSocket.setNoDelay(error)) {
        gf_writeLogIfRunning(fmtlib::format(
            "waitForClient interrupted: {}",
            fmtlib::format("{} setsockopt failed with error {}", gf_currentTimeOfDay(), lf_socketErrorText(error))));
        sockets.clientSocket.close();
        return false;
    }
    realTrafficConnected = true;
    return true;
}

bool sendDataPacket(std::string_view line) {
    std::error_code error;
    if (lf_sendLine(line, error)) {
        return true;
    }
    gf_writeLogIfRunning(fmtlib::format("sendDataPacket to RealTraffic failed: {}", lf_socketErrorText(error)));
    realTrafficConnected = false;
    sockets.clientSocket.close();
    gf_writeLogIfRunning("RealTraffic client socket closed");
    return false;
}

std::string receiveFromRealTraffic() {
    ClientReply reply = lf_receiveReply(std::nullopt);
    if (reply.status == platform::net::ReceiveResult::Status::Failed) {
        gf_writeLogIfRunning(fmtlib::format("receive: {}", lf_socketErrorText(reply.error)));
    }
    return std::move(reply.text);
}

void waitForRealTraffic() {
    if (!realTrafficOnThisPc) {
        return;
    }
    gf_showMessage(fmtlib::format("Waiting for RealTraffic to connect to |{} ...", kProductName), true);
    gf_writeLogPlain("");
    gf_resetFeedState();
    if (!lf_acceptRealTraffic()) {
        gf_clearMessage();
        return;
    }
    MainWindow::rtConnected = true;
    lf_repaintStatus();
    beforeFirstConnection = false;
    gf_writeLogPlain("RealTraffic connected");
    gf_clearMessage();
}

std::string gf_formatQs121(const UserAcData& data) {
    return fmtlib::format("Qs121={:.0f};{:.0f};{:.6f};{:.0f};{};{:.6f};{:.6f}\r\n", data.pitchRad * kAttitudeScale,
                          data.bankRad * kAttitudeScale, data.headingRad, data.altitudeFt * kThousand,
                          lf_shortestText(data.groundVelocityKt * kThousand), data.latitudeDeg * kRadiansPerDegree,
                          data.longitudeDeg * kRadiansPerDegree);
}

void gf_sendQs121() {
    if (!realTrafficOnThisPc || !gf_isPositionKnown(gf_userPosition(runUserAcData))) {
        return;
    }
    if (realTrafficConnected) {
        lf_sendOrLose(gf_formatQs121(runUserAcData));
        return;
    }
    if (closingReason != ClosingReason::NotYetSet || !lf_acceptRealTraffic()) {
        return;
    }
    MainWindow::rtConnected = true;
    lf_repaintStatus();
    gf_showMessage(fmtlib::format("{} RealTraffic re-connected", gf_currentTimeOfDay()), true);
    gf_clearMessage();
}

void gf_handleLostRealTraffic() {
    MainWindow::rtConnected = false;
    lf_repaintStatus();
    if (!userCloseRequested) {
        lf_removeLiveAircraft();
    }
    gf_resetFeedState();
    gf_showMessage(
        fmtlib::format("{} RealTraffic gone? Wait for RealTraffic to re-connect ...", gf_currentTimeOfDay()), true);
}

void sendQs123(std::uint64_t utcSeconds) {
    if (realTrafficConnected && utcSeconds >= 1) {
        lf_sendOrLose(fmtlib::format("Qs123={}\r\n", utcSeconds * 1000));
    }
}

void gf_closeRealTrafficLink() {
    if (realTrafficConnected) {
        sendDataPacket("exit\r\n");
    }
    listenPort = 0;
    sockets.listenSocket.close();
    sockets.clientSocket.close();
    sockets.winsock.reset();
    realTrafficConnected = false;
}
