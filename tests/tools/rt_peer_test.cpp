// rt-peer, the RealTraffic peer, against a stand-in for Vantrel on free
// loopback ports: datagrams at their times, the answer to the handshake,
// the lines it records, a hang-up, and when it ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/net/tcp_socket.h"
#include "platform/net/udp_socket.h"
#include "support/rt_peer.h"

namespace {

namespace net = platform::net;
using namespace std::chrono_literals;
using testing::ElementsAre;

// Vantrel's side: the two UDP ports and the TCP server of the link.
struct VantrelSide {
    // Binds both UDP sockets and the listener to port 0 on loopback, so the system picks free
    // ports. Failures are non-fatal test failures, so the test goes on and fails later.
    VantrelSide() {
        std::error_code error;
        traffic = net::UdpSocket::open(error);
        qnh = net::UdpSocket::open(error);
        EXPECT_TRUE(traffic.bind(net::BindScope::Loopback, 0, error));
        EXPECT_TRUE(qnh.bind(net::BindScope::Loopback, 0, error));
        server = net::TcpListener::listen("127.0.0.1", 0, error);
        EXPECT_TRUE(server.isOpen());
    }
    // The ports are read back from the bound sockets; linkPort is set only when connect is true.
    test::RtPeer::Options peerOptions(bool connect) const {
        test::RtPeer::Options options;
        options.trafficPort = traffic.port();
        options.qnhPort = qnh.port();
        if (connect) {
            options.linkPort = server.port();
        }
        return options;
    }
    static std::string receive(net::UdpSocket& socket) {
        std::string buffer(256, '\0');
        std::error_code error;
        const auto result = socket.receive(std::as_writable_bytes(std::span{buffer}), never, 5s, error);
        EXPECT_EQ(result.status, net::DatagramResult::Status::Data);
        buffer.resize(result.byteCount);
        return buffer;
    }
    // receiveSome returns whatever piece has arrived, so these tests expect each answer to come in
    // one piece within 5 s.
    static std::string receive(net::TcpSocket& client) {
        std::string buffer(256, '\0');
        std::error_code error;
        const auto result = client.receiveSome(std::as_writable_bytes(std::span{buffer}), never, error, 5s);
        EXPECT_EQ(result.status, net::ReceiveResult::Status::Data);
        buffer.resize(result.byteCount);
        return buffer;
    }
    static bool send(net::TcpSocket& client, const std::string& text) {
        std::error_code error;
        return client.sendAll(std::as_bytes(std::span{text}), never, error);
    }
    net::TcpSocket accept() {
        std::error_code error;
        return server.accept(never, error, 5s);
    }

    static inline const std::atomic<bool> never{false};
    net::UdpSocket traffic;
    net::UdpSocket qnh;
    net::TcpListener server;
};

// Two steps at 0 and one at 300 ms. Timing starts before the peer does, so at least 300 ms must
// have passed by the last datagram. The comment and blank lines send nothing, and the text after
// the step word goes out exactly, double blank and last comma included.
TEST(RtPeer, PlaysItsDatagramsInTimeAndEndsAfterTheLastStep) {
    VantrelSide vantrel;
    const auto started = std::chrono::steady_clock::now();
    test::RtPeer peer("# a comment\n\n0 traffic a,b,c\n0 qnh {\"QNH\":1013}\n300 traffic with blanks,  and commas,\n",
                      vantrel.peerOptions(false));
    EXPECT_EQ(VantrelSide::receive(vantrel.traffic), "a,b,c");
    EXPECT_EQ(VantrelSide::receive(vantrel.qnh), "{\"QNH\":1013}");
    EXPECT_EQ(VantrelSide::receive(vantrel.traffic), "with blanks,  and commas,");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_EQ(peer.waitForExit(), 0);
}

// An empty scenario with a link: the peer connects, and the handshake line gets "RealTraffic
// peer\r\n" back.
TEST(RtPeer, AnswersTheHandshakeRecordsEveryLineAndEndsAfterExit) {
    VantrelSide vantrel;
    test::RtPeer peer("", vantrel.peerOptions(true));
    net::TcpSocket client = vantrel.accept();
    ASSERT_TRUE(client.isOpen());
    ASSERT_TRUE(VantrelSide::send(client, "Qs999=11.0.3\r\n"));
    EXPECT_EQ(VantrelSide::receive(client), "RealTraffic peer\r\n");
    // A line may come in pieces, several lines in one piece.
    ASSERT_TRUE(VantrelSide::send(client, "Qs121=5000;0;3.14"));
    // The rest is sent only after the handshake line has been recorded. The peer must then join
    // "3.14" and "1593;..." into one line and split the next piece into three lines.
    EXPECT_EQ(peer.waitForLine("Qs999="), "Qs999=11.0.3");
    ASSERT_TRUE(VantrelSide::send(client, "1593;35000000;250000;0.828;0.149\r\nQs123=1700000000000\r\nexit\r\n"));
    client.close();
    EXPECT_EQ(peer.waitForExit(), 0);
    EXPECT_THAT(peer.receivedLines(), ElementsAre("Qs999=11.0.3", "Qs121=5000;0;3.141593;35000000;250000;0.828;0.149",
                                                  "Qs123=1700000000000", "exit"));
}

TEST(RtPeer, NoteStepGoesToStandardError) {
    VantrelSide vantrel;
    test::RtPeer peer("0 note The traffic is over.\n", vantrel.peerOptions(false));
    EXPECT_EQ(peer.waitForExit(), 0);
    EXPECT_EQ(peer.errorOutput(), "The traffic is over.\n");
}

// With a QNH text set, nothing may reach the QNH port during a 1 s wait before the handshake, and
// the first datagram must come right after the answer.
TEST(RtPeer, RepeatedQnhWaitsForTheHandshake) {
    VantrelSide vantrel;
    auto options = vantrel.peerOptions(true);
    options.qnhEachMinute = "{\"QNH\":1009}";
    test::RtPeer peer("", options);
    net::TcpSocket client = vantrel.accept();
    ASSERT_TRUE(client.isOpen());
    // Before the handshake Vantrel's QNH reader does not listen yet.
    std::string buffer(64, '\0');
    std::error_code error;
    const auto early = vantrel.qnh.receive(std::as_writable_bytes(std::span{buffer}), VantrelSide::never, 1s, error);
    EXPECT_EQ(early.status, net::DatagramResult::Status::TimedOut);
    ASSERT_TRUE(VantrelSide::send(client, "Qs999=11.0.3\r\n"));
    EXPECT_EQ(VantrelSide::receive(client), "RealTraffic peer\r\n");
    EXPECT_EQ(VantrelSide::receive(vantrel.qnh), "{\"QNH\":1009}");
}

// The silent peer sends nothing in reply to the handshake, only its step "hello" at 500 ms.
// Closing the first link without "exit" makes it connect again, and "exit" on the second link ends
// it. Lines from both links are recorded in one file.
TEST(RtPeer, SilentItSendsOnlyItsStepsAndItConnectsAgainAfterALostLink) {
    VantrelSide vantrel;
    auto options = vantrel.peerOptions(true);
    options.silent = true;
    test::RtPeer peer("500 send hello\n", options);
    net::TcpSocket first = vantrel.accept();
    ASSERT_TRUE(first.isOpen());
    ASSERT_TRUE(VantrelSide::send(first, "Qs999=11.0.3\r\n"));
    EXPECT_EQ(VantrelSide::receive(first), "hello\r\n");
    first.close();  // the link lost without "exit": the peer comes back
    net::TcpSocket second = vantrel.accept();
    ASSERT_TRUE(second.isOpen());
    ASSERT_TRUE(VantrelSide::send(second, "exit\r\n"));
    second.close();
    EXPECT_EQ(peer.waitForExit(), 0);
    EXPECT_THAT(peer.receivedLines(), ElementsAre("Qs999=11.0.3", "exit"));
}

// With --hang-up it closes its first connection at once; with --once it
// keeps it until Vantrel closes it. Either way it connects no more and ends.
TEST(RtPeer, ItsFirstLinkIsItsLastWhenToldToHangUpOrToConnectOnce) {
    // seenByVantrel is what a 300 ms read on Vantrel's side must return: Closed when the peer
    // hangs up, TimedOut when it keeps the link open without sending. output is the peer's event
    // lines.
    struct Case {
        const char* option;
        net::ReceiveResult::Status seenByVantrel;
        std::string output;
    };
    for (const Case& c : {Case{"--hang-up", net::ReceiveResult::Status::Closed, "connected\nhung up\ndone\n"},
                          Case{"--once", net::ReceiveResult::Status::TimedOut, "connected\nclosed\ndone\n"}}) {
        SCOPED_TRACE(c.option);
        VantrelSide vantrel;
        auto options = vantrel.peerOptions(true);
        // Exactly one of the two options is set, chosen by the case's name.
        options.hangUp = std::string{c.option} == "--hang-up";
        options.once = !options.hangUp;
        test::RtPeer peer("", options);
        net::TcpSocket client = vantrel.accept();
        ASSERT_TRUE(client.isOpen());
        std::string buffer(16, '\0');
        std::error_code error;
        EXPECT_EQ(client.receiveSome(std::as_writable_bytes(std::span{buffer}), VantrelSide::never, error, 300ms).status,
                  c.seenByVantrel);
        // For --once it is this close that ends the link, so the peer reports "closed" rather than
        // "hung up".
        client.close();
        EXPECT_EQ(peer.waitForExit(), 0);
        EXPECT_EQ(peer.output(), c.output);
    }
}

}  // namespace
