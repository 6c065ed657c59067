/*
 * Implements SocketHandle and the stop-aware wait. Each handle holding a socket holds one Winsock
 * use, taken in the constructor and given back in close. Moves carry the descriptor over without
 * touching that use, so starts and clean-ups stay paired. waitUntilReady polls in steps of at most
 * kStopPollInterval and tests the stop flag before each step, while WaitDeadline makes the last
 * step end at the time-out.
 */
#include "platform/net/socket_handle.h"

#include <algorithm>
#include <utility>

#include "platform/net/socket_calls.h"
#include "platform/net/winsock.h"

namespace platform::net {

SocketHandle::SocketHandle(SocketDescriptor descriptor) noexcept : fd_(descriptor) {
    // The socket was made inside a use of Winsock; this one keeps Winsock
    // up until the socket is closed.
    if (fd_ != kNoSocket) {
        startWinsock();
    }
}

// The source is left without a socket, so its destructor neither closes it nor cleans up Winsock.
SocketHandle::SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, kNoSocket)) {}

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        // The socket held so far is closed first; otherwise it would stay open together with its
        // Winsock use.
        close();
        fd_ = std::exchange(other.fd_, kNoSocket);
    }
    return *this;
}

SocketHandle::~SocketHandle() { close(); }

void SocketHandle::close() noexcept {
    if (fd_ != kNoSocket) {
        closeSocket(fd_);
        fd_ = kNoSocket;
        cleanupWinsock();
    }
}

void SocketHandle::shutdownBoth() noexcept {
    if (fd_ != kNoSocket) {
        shutdownSocket(fd_);
    }
}

WaitDeadline::WaitDeadline(std::optional<std::chrono::milliseconds> timeout) {
    if (timeout) {
        end_ = std::chrono::steady_clock::now() + *timeout;
    }
}

std::optional<std::chrono::milliseconds> WaitDeadline::left() const {
    if (!end_) {
        return std::nullopt;
    }
    // ceil rounds up, so 0.3 ms left gives a 1 ms wait rather than a 0 ms look; once past the end,
    // max gives 0.
    return std::max(std::chrono::milliseconds{0},
                    std::chrono::ceil<std::chrono::milliseconds>(*end_ - std::chrono::steady_clock::now()));
}

WaitResult waitUntilReady(SocketDescriptor fd, short events, const std::atomic<bool>& stop,
                          std::optional<std::chrono::milliseconds> timeout,
                          std::error_code& error) {
    const WaitDeadline deadline(timeout);
    while (!stop.load()) {
        auto step = kStopPollInterval;
        bool lastStep = false;
        // A 250 ms time-out polls for 100 ms, 100 ms, then about 50 ms marked as the last step,
        // and a Quiet last step is TimedOut. A 0 time-out polls once for 0 ms.
        if (const auto left = deadline.left(); left && *left <= step) {
            step = *left;
            lastStep = true;
        }
        switch (pollOnce(fd, events, step, error)) {
            case PollResult::Ready: return WaitResult::Ready;
            case PollResult::Failed: return WaitResult::Failed;
            case PollResult::Quiet: break;
        }
        if (lastStep) {
            return WaitResult::TimedOut;
        }
    }
    // Also the result when the flag was set before the first poll.
    return WaitResult::Stopped;
}

}  // namespace platform::net
