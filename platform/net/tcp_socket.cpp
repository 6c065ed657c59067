/*
 * Builds a TCP client, a listener and byte transfer on SocketHandle and waitUntilReady. connect
 * resolves the host and tries each address in turn. A pending connect is finished by waiting for
 * writability and reading SO_ERROR, and the first socket that connects is kept. sendAll and
 * receiveSome call send and receive directly and, on a retryable error, wait so that the stop flag
 * and the time-out apply. listen binds the first resolved address and records the port actually
 * bound, and accept waits, then accepts, looping when a client has gone. Errors go out through the
 * std::error_code argument.
 */
#include "platform/net/tcp_socket.h"

#include <memory>

#include "platform/net/socket_calls.h"
#include "platform/net/winsock.h"

namespace platform::net {

namespace {

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

AddressList lf_resolve(const std::string& host, std::uint16_t port, int family, bool passive,
                       std::error_code& error) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    // With AI_PASSIVE and no host, getaddrinfo gives the wildcard address for binding; without it,
    // a null host means loopback.
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An empty host is passed as null, and the port as decimal service text.
    const int result = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
    if (result != 0) {
        error = resolveError(result);
        // On failure the list is null and error holds the resolver's code, so connect's loop tries
        // nothing and that error stays.
        return {nullptr, &::freeaddrinfo};
    }
    return {found, &::freeaddrinfo};
}

// One connect attempt, finished by a wait with a time-out.
SocketHandle lf_connectOne(const addrinfo& address, std::chrono::milliseconds timeout,
                           std::error_code& error) {
    SocketHandle socket = makeSocket(address.ai_family, address.ai_socktype, address.ai_protocol, error);
    if (!socket.isOpen()) {
        return {};
    }
    const ConnectStart start = startConnect(socket.fd(), address, error);
    if (start == ConnectStart::Failed) {
        return {};
    }
    if (start == ConnectStart::InProgress) {
        // A flag that is never set, so only readiness, failure or the time-out end this wait.
        const std::atomic<bool> never{false};
        const WaitResult waited = waitUntilReady(socket.fd(), POLLOUT, never, timeout, error);
        // A time-out is turned into the timedOut code.
        if (waited == WaitResult::TimedOut) {
            error = {kFailureCodes.timedOut, std::system_category()};
            return {};
        }
        // Stopped cannot happen with a flag that is never set; Failed keeps the error the wait
        // reported.
        if (waited != WaitResult::Ready) {
            return {};
        }
        int pending = 0;
        socklen_t length = sizeof pending;
        // Writability alone doesn't mean success; SO_ERROR holds the connect's outcome, which is 0
        // on success.
        if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&pending), &length) != 0) {
            error = lastSystemError();
            return {};
        }
        if (pending != 0) {
            error = {pending, std::system_category()};
            return {};
        }
    }
    if (!endConnect(socket.fd(), error)) {
        return {};
    }
    return socket;
}

// The IPv4 address of one end of a connected socket: the peer's or this
// machine's.
std::optional<Ipv4Address> lf_ipv4AddressOf(SocketDescriptor socket, bool peer) noexcept {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* const raw = reinterpret_cast<sockaddr*>(&address);
    const int result = peer ? ::getpeername(socket, raw, &length) : ::getsockname(socket, raw, &length);
    if (result != 0 || address.ss_family != AF_INET) {
        return std::nullopt;
    }
    // ntohl puts the address in host order, so text() can read its octets by shifting.
    return Ipv4Address{ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr)};
}

}  // namespace

std::string Ipv4Address::text() const {
    return std::to_string(value >> 24U) + '.' + std::to_string((value >> 16U) & 0xFFU) + '.' +
           std::to_string((value >> 8U) & 0xFFU) + '.' + std::to_string(value & 0xFFU);
}

TcpSocket TcpSocket::connect(const std::string& host, std::uint16_t port,
                             std::chrono::milliseconds timeout, std::error_code& error, int family) {
    error.clear();
    // Keeps Winsock started while resolving and connecting. Each SocketHandle takes its own use,
    // so a returned socket outlives this one.
    const WinsockUse winsock;
    if (winsock.startError() != 0) {
        error = {winsock.startError(), std::system_category()};
        return {};
    }
    const AddressList addresses = lf_resolve(host, port, family, false, error);
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        // Cleared for each attempt, so when all fail, error holds the last attempt's cause.
        error.clear();
        SocketHandle socket = lf_connectOne(*address, timeout, error);
        if (socket.isOpen()) {
            return TcpSocket{std::move(socket)};
        }
    }
    // When no attempt set an error, hostUnreachable is reported.
    if (!error) {
        error = {kFailureCodes.hostUnreachable, std::system_category()};
    }
    return {};
}

bool TcpSocket::setNoDelay(std::error_code& error) noexcept {
    const int on = 1;
    // TCP_NODELAY turns off Nagle's batching, so small writes go out at once.
    if (::setsockopt(fd(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        error = lastSystemError();
        return false;
    }
    return true;
}

std::optional<Ipv4Address> TcpSocket::peerAddress() const noexcept { return lf_ipv4AddressOf(fd(), true); }

std::optional<Ipv4Address> TcpSocket::localAddress() const noexcept { return lf_ipv4AddressOf(fd(), false); }

bool TcpSocket::sendAll(std::span<const std::byte> bytes, const std::atomic<bool>& stop,
                        std::error_code& error, std::optional<std::chrono::milliseconds> timeout) {
    // One deadline covers the whole send, and each wait gets only what is left: a 1000 ms time-out
    // after a 600 ms wait leaves about 400 ms.
    const WaitDeadline deadline(timeout);
    while (!bytes.empty()) {
        const std::ptrdiff_t sent = sendBytes(fd(), bytes);
        if (sent > 0) {
            // After a partial send the span moves on, and the rest is sent in the next turn.
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        // A send of 0 bytes with bytes still left is treated as the peer gone.
        if (sent == 0) {
            error = {kFailureCodes.peerGone, std::system_category()};
            return false;
        }
        const std::error_code failure = lastSystemError();
        if (!isRetryable(failure)) {
            error = failure;
            return false;
        }
        // Stopped returns false without setting error here; Failed keeps the error the wait
        // reported.
        switch (waitUntilReady(fd(), POLLOUT, stop, deadline.left(), error)) {
            case WaitResult::Ready: break;
            case WaitResult::TimedOut:
                error = {kFailureCodes.timedOut, std::system_category()};
                return false;
            case WaitResult::Stopped:
            case WaitResult::Failed: return false;
        }
    }
    return true;
}

ReceiveResult TcpSocket::receiveSome(std::span<std::byte> buffer, const std::atomic<bool>& stop,
                                     std::error_code& error,
                                     std::optional<std::chrono::milliseconds> timeout) {
    using Status = ReceiveResult::Status;
    for (;;) {
        // Each wait gets the full time-out, not what is left. Because the wait comes first, a stop
        // already set returns Stopped without reading.
        switch (waitUntilReady(fd(), POLLIN, stop, timeout, error)) {
            case WaitResult::Ready: break;
            case WaitResult::Stopped: return {Status::Stopped, 0};
            case WaitResult::TimedOut: return {Status::TimedOut, 0};
            case WaitResult::Failed: return {Status::Failed, 0};
        }
        const std::ptrdiff_t received = receiveBytes(fd(), buffer);
        if (received > 0) {
            // Returns at the first data, which may fill only part of the buffer.
            return {Status::Data, static_cast<std::size_t>(received)};
        }
        if (received == 0) {
            // A receive of 0 bytes means the peer closed the connection in order.
            return {Status::Closed, 0};
        }
        const std::error_code failure = lastSystemError();
        if (!isRetryable(failure)) {
            error = failure;
            return {Status::Failed, 0};
        }
    }
}

TcpListener TcpListener::listen(const std::string& address, std::uint16_t port,
                                std::error_code& error, int family, Step* failedStep) {
    error.clear();
    Step step = Step::resolve;
    // step is captured by reference, so the lambda records the step in progress when it is called.
    // An error set by a helper is kept; otherwise the last system error is taken. E.g. a failing
    // bind gives Step::bind.
    const auto fail = [&] {
        if (!error) {
            error = lastSystemError();
        }
        if (failedStep != nullptr) {
            *failedStep = step;
        }
        return TcpListener{};
    };
    const WinsockUse winsock;
    if (winsock.startError() != 0) {
        error = {winsock.startError(), std::system_category()};
        return fail();
    }
    const AddressList addresses = lf_resolve(address, port, family, true, error);
    // Only the first resolved address is used.
    if (!addresses) {
        return fail();
    }
    const addrinfo& first = *addresses;
    step = Step::socket;
    SocketHandle socket = makeSocket(first.ai_family, first.ai_socktype, first.ai_protocol, error);
    if (!socket.isOpen()) {
        return fail();
    }
    const int on = 1;
    step = Step::reuseAddress;
    // SO_REUSEADDR is set before bind, the call it affects.
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) != 0) {
        return fail();
    }
    step = Step::bind;
    if (::bind(socket.fd(), first.ai_addr, static_cast<socklen_t>(first.ai_addrlen)) != 0) {
        return fail();
    }
    step = Step::listen;
    if (::listen(socket.fd(), SOMAXCONN) != 0) {
        return fail();
    }
    // getsockname reads the real port, so a listen on port 0 learns the port the system chose.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    step = Step::localAddress;
    if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return fail();
    }
    TcpListener listener;
    // The port sits in different places in the IPv4 and IPv6 structures, and ntohs puts it in host
    // order.
    listener.port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                       : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    listener.handle_ = std::move(socket);
    return listener;
}

TcpSocket TcpListener::accept(const std::atomic<bool>& stop, std::error_code& error,
                              std::optional<std::chrono::milliseconds> timeout) {
    for (;;) {
        // On Stopped or TimedOut, an empty socket is returned and no error is set here.
        if (waitUntilReady(fd(), POLLIN, stop, timeout, error) != WaitResult::Ready) {
            return {};
        }
        // A separate code, so that a retried failure leaves nothing in error.
        std::error_code failure;
        SocketHandle client = acceptClient(fd(), failure);
        if (client.isOpen()) {
            return TcpSocket{std::move(client)};
        }
        // A client that gave up between the wait and the accept is no error.
        if (!isRetryable(failure) && !isClientGone(failure)) {
            error = failure;
            return {};
        }
    }
}

}  // namespace platform::net
