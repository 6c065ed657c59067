/*
 * Drives a reader's UDP socket. gf_runUdpReceiver creates the socket, binds it, shows it listening
 * and runs receiveLoop. The loop waits up to a second at a time for a datagram and passes each one
 * through handleDatagram to the subclass's processDatagram, until stopRequested is set. A failure
 * in any step is thrown as std::runtime_error and, once the socket is closed, ends up in
 * onReaderStopped.
 */
#include "run/udp_receiver.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "core/format.h"
#include "core/log.h"
#include "core/winsock_errors.h"
#include "platform/net/socket_errors.h"
#include "platform/net/winsock.h"
#include "run/program_start.h"
#include "run/run_lifecycle.h"
#include "run/run_state.h"

namespace {

// How long one wait for a datagram lasts before the loop looks again.
constexpr std::chrono::milliseconds kReceiveTimeout{1000};

// The error code's value is taken as an errno value and turned into a Winsock error before its
// text is looked up.
std::string lf_socketErrorText(const std::error_code& error) {
    return gf_winsockErrorText(platform::winsockErrorFromErrno(error.value()));
}

}  // namespace

void UdpReceiver::createSocket() {
    std::error_code error;
    socket_ = platform::net::UdpSocket::open(error);
    if (!socket_.isOpen()) {
        throw std::runtime_error(fmtlib::format("failed to create the socket, error: {}", lf_socketErrorText(error)));
    }
}

void UdpReceiver::bindPort(std::uint16_t port) {
    using platform::net::BindScope;
    std::error_code error;
    if (!socket_.bind(realTrafficOnThisPc ? BindScope::Loopback : BindScope::AllInterfaces, port, error)) {
        throw std::runtime_error(fmtlib::format("bind to stream socket failed, error: {}", lf_socketErrorText(error)));
    }
}

void UdpReceiver::receiveLoop() {
    using Status = platform::net::DatagramResult::Status;
    // Read once per loop, so a change of realTrafficOnThisPc while receiving does not switch
    // duplicate skipping on or off.
    const bool everyDatagram = realTrafficOnThisPc.load();
    // The span leaves out the buffer's last byte, so the NUL written after a datagram always has
    // room.
    const auto buffer = std::as_writable_bytes(std::span{buffer_.data(), kBufferSize});
    while (!stopRequested) {
        std::error_code error;
        const auto result = socket_.receive(buffer, stopRequested, kReceiveTimeout, error);
        switch (result.status) {
            case Status::Data:
            // An oversized datagram goes to handleDatagram too, which drops it as a buffer overrun
            // because of its length.
            case Status::Oversized: handleDatagram(result.byteCount, everyDatagram); break;
            case Status::Stopped:
            case Status::TimedOut: break;
            case Status::Failed:
                throw std::runtime_error(fmtlib::format("receive error: {}", lf_socketErrorText(error)));
        }
        // A flood's last count is written when it stops.
        gf_writeLogLeftOutCounts();
    }
    closeSocket();
    onStopped();
}

void UdpReceiver::handleDatagram(std::size_t length, bool everyDatagram) {
    if (length == 0) {
        return;
    }
    // For example, a 16384-byte datagram is dropped here, while one of 16383 bytes gets its NUL at
    // index 16383, the extra byte of buffer_.
    if (length >= kBufferSize) {
        gf_writeLogIfRunningLimited("buffer overrun: {} bytes", length);
        return;
    }
    buffer_[length] = '\0';
    // Counted before the repeat check, so repeats skipped below are still counted.
    ++datagramCount;
    const std::string_view datagram{buffer_.data(), length};
    if (!everyDatagram) {
        if (datagram == lastDatagram_) {
            return;
        }
        lastDatagram_.assign(datagram);
    }
    processDatagram(datagram);
}

void gf_runUdpReceiver(UdpReceiver& reader, std::string_view name, std::uint16_t port,
                       void (*showListening)()) {
    try {
        const platform::net::WinsockUse winsock;
        if (winsock.startError() != 0) {
            throw std::runtime_error(fmtlib::format("WSA startup error: {}", winsock.startError()));
        }
        reader.createSocket();
        reader.bindPort(port);
        showListening();
        gf_writeLogIndented(fmtlib::format("{} connected", name));
        reader.receiveLoop();
        reader.closeSocket();
    } catch (const std::exception& error) {
        // A receive error leaves the socket open, so it is closed here before the stop is
        // reported.
        reader.closeSocket();
        onReaderStopped(name, error.what());
    }
    gf_writeLogIndented(fmtlib::format("{} disconnected", name));
}
