// The UDP receive loop on a free port of the loopback interface: repeats,
// overruns, the stop flag, a port in use, the heartbeat of the lamps, and a
// flood of datagrams that the log writes only the first of.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/core_state.h"
#include "core/format.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "platform/net/udp_socket.h"
#include "run/feed_readers.h"
#include "run/program_start.h"
#include "run/qnh_reader.h"
#include "run/run_state.h"
#include "run/support/feed_fixture.h"
#include "run/traffic_reader.h"
#include "ui/status/main_window.h"

namespace {

namespace net = platform::net;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// Waits up to 5 s for the condition.
bool lf_waitUntil(const std::function<bool()>& condition) {
    // Polls every 2 ms up to a fixed 5 s; the condition is tested before the clock.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Keeps every datagram it is handed.
class RecordingReceiver final : public UdpReceiver {
public:
    // Runs on the loop's thread. Reading one byte past the view checks that the receive loop hands
    // over a buffer with a zero byte just after the datagram.
    void processDatagram(std::string_view datagram) override {
        EXPECT_EQ(datagram.data()[datagram.size()], '\0');
        // The test thread reads the list while the loop thread appends to it, so both sides take
        // the lock.
        const std::lock_guard lock(mutex_);
        datagrams_.emplace_back(datagram);
    }
    std::vector<std::string> datagrams() const {
        const std::lock_guard lock(mutex_);
        return datagrams_;
    }
    // Waits until `count` datagrams have been handed over.
    bool waitFor(std::size_t count) const {
        return lf_waitUntil([this, count] { return datagrams().size() >= count; });
    }
    // Incremented by onStopped on the loop thread and read by the test thread, hence atomic.
    std::atomic<int> stoppedCalls{0};

protected:
    void onStopped() override { ++stoppedCalls; }

private:
    // Mutable so the const datagrams() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> datagrams_;
};

// A receiver bound to a free port of the loopback interface, its loop on a
// thread of its own, and a socket that sends to it.
template <typename Receiver>
class LoopbackReceiver {
protected:
    // A std::thread still joinable at destruction ends the process, so a test that failed before
    // calling stop still stops and joins the loop here.
    ~LoopbackReceiver() {
        if (loop.joinable()) {
            stop();
        }
    }
    // Binds the receiver to a free port and runs its loop on a thread.
    void start(bool rtOnThisPc) {
        // realTrafficOnThisPc is a global read by the loop, so it is set before the loop starts;
        // the tests show it decides whether consecutive repeats are skipped.
        realTrafficOnThisPc = rtOnThisPc;
        receiver.createSocket();
        // Port 0 lets the system pick a free port, which boundPort then reports to send.
        receiver.bindPort(0);
        loop = std::thread([this] { receiver.receiveLoop(); });
    }
    void send(const std::string& datagram) {
        std::error_code error;
        // An ASSERT in this void helper ends only the helper, and the calling test goes on.
        ASSERT_TRUE(sender.sendTo("127.0.0.1", receiver.boundPort(), std::as_bytes(std::span{datagram}), error))
            << error.message();
    }
    void stop() {
        // The loop must notice the flag by itself, and join blocks until it does.
        receiver.stopRequested = true;
        loop.join();
    }

    Receiver receiver;
    std::thread loop;
    net::UdpSocket sender = [] {
        std::error_code error;
        return net::UdpSocket::open(error);
    }();
};

class UdpReceiverTest : public test::FeedTest, protected LoopbackReceiver<RecordingReceiver> {};

// With realTrafficOnThisPc set, no datagram is skipped, repeats included, and each one is counted.
TEST_F(UdpReceiverTest, WithRealTrafficOnThisPcEveryDatagramIsHandled) {
    start(true);
    for (const char* datagram : {"a", "a", "b", "b"}) {
        send(datagram);
    }
    ASSERT_TRUE(receiver.waitFor(4));
    EXPECT_THAT(receiver.datagrams(), ElementsAre("a", "a", "b", "b"));
    EXPECT_EQ(receiver.datagramCount, 4U);
}

// Only a datagram equal to the one just before it is skipped. Sending a, a, b, a, ab, ab, end
// hands over a, b, a, ab, end, yet all seven are counted. The fifth datagram handed over is the
// last one sent, so waiting for it means all have arrived.
TEST_F(UdpReceiverTest, WithRealTrafficElsewhereARepeatIsSkippedButCounted) {
    start(false);
    for (const char* datagram : {"a", "a", "b", "a", "ab", "ab", "end"}) {
        send(datagram);
    }
    ASSERT_TRUE(receiver.waitFor(5));
    stop();
    EXPECT_THAT(receiver.datagrams(), ElementsAre("a", "b", "a", "ab", "end"));
    EXPECT_EQ(receiver.datagramCount, 7U);
}

// 16383 bytes is the largest datagram handed over. The 16384- and 20000-byte datagrams are logged
// with their size and dropped, and the empty one is neither handed over, counted nor logged. The
// last datagram shows the loop keeps running after each of these.
TEST_F(UdpReceiverTest, AnOversizedDatagramIsLoggedAndDroppedAndTheLoopGoesOn) {
    start(true);
    send(std::string(16384, 'x'));
    send(std::string(20000, 'y'));
    send("");
    const std::string largest(16383, 'z');
    send(largest);
    ASSERT_TRUE(receiver.waitFor(1));
    stop();
    EXPECT_THAT(receiver.datagrams(), ElementsAre(largest));
    EXPECT_EQ(receiver.datagramCount, 1U);
    EXPECT_THAT(log().lines(), ElementsAre("buffer overrun: 16384 bytes", "buffer overrun: 20000 bytes"));
}

TEST_F(UdpReceiverTest, TheLoopEndsSoonAfterItsStopFlagAndClosesItsPort) {
    start(true);
    const std::uint16_t port = receiver.boundPort();
    // Lets the loop start waiting for data before the stop is asked for.
    std::this_thread::sleep_for(50ms);
    const auto asked = std::chrono::steady_clock::now();
    stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    // onStopped runs exactly once, and binding the same port again afterwards shows the loop
    // closed its socket.
    EXPECT_EQ(receiver.stoppedCalls, 1);
    std::error_code error;
    auto again = net::UdpSocket::open(error);
    EXPECT_TRUE(again.bind(net::BindScope::Loopback, port, error)) << error.message();
}

// A lamp callback that does nothing.
void lf_noLamps() {}

// The port is already bound elsewhere, so the bind fails inside gf_runUdpReceiver, which runs on
// this thread. It logs the error and then the disconnect, asks the run to stop with ReaderError
// and a 15 s restart delay, and never calls onStopped.
TEST_F(UdpReceiverTest, AThreadBodyReportsAPortInUseToTheRunBeforeItSaysDisconnected) {
    std::error_code error;
    auto holder = net::UdpSocket::open(error);
    ASSERT_TRUE(holder.bind(net::BindScope::Loopback, 0, error));
    gf_runUdpReceiver(receiver, "Test Reader", holder.port(), lf_noLamps);
    EXPECT_THAT(log().lines(),
                ElementsAre("The Test Reader has stopped with error: bind to stream socket failed, error: 10048 "
                            "Address already in use",
                            "          Test Reader disconnected"));
    EXPECT_TRUE(runStopRequested);
    EXPECT_EQ(closingReason, ClosingReason::ReaderError);
    EXPECT_EQ(restartDelaySec, 15);
    EXPECT_EQ(receiver.stoppedCalls, 0);
}

TEST_F(UdpReceiverTest, AReaderErrorAfterAnotherReasonChangesNeitherReasonNorDelay) {
    std::error_code error;
    auto holder = net::UdpSocket::open(error);
    ASSERT_TRUE(holder.bind(net::BindScope::Loopback, 0, error));
    // The first stop request is accepted, and the reader's later error has to leave its reason and
    // zero delay in place.
    ASSERT_TRUE(gf_requestRunStop(ClosingReason::SimWasClosed, 0));
    gf_runUdpReceiver(receiver, "Test Reader", holder.port(), lf_noLamps);
    EXPECT_EQ(closingReason, ClosingReason::SimWasClosed);
    EXPECT_EQ(restartDelaySec, 0);
}

// Each call compares every reader's datagram count with its count at the previous call: an
// unchanged count turns the lamp stale, and a changed one makes it receiving. While rtConnected is
// false, no lamp changes.
TEST_F(UdpReceiverTest, TheHeartbeatTurnsASilentLampYellowAndAnActiveOneGreenOnce) {
    MainWindow::trafficReaderState = MainWindow::readerReceiving;
    MainWindow::weatherReaderState = MainWindow::readerReceiving;
    updateReaderLights();  // RealTraffic not connected: nothing changes
    EXPECT_EQ(MainWindow::trafficReaderState, MainWindow::readerReceiving);

    MainWindow::rtConnected = true;
    updateReaderLights();
    EXPECT_EQ(MainWindow::trafficReaderState, MainWindow::readerStale);
    EXPECT_EQ(MainWindow::weatherReaderState, MainWindow::readerStale);

    // One new traffic datagram turns its lamp back to receiving, while the weather lamp got none
    // and stays stale.
    ++trafficReader.datagramCount;
    updateReaderLights();
    EXPECT_EQ(MainWindow::trafficReaderState, MainWindow::readerReceiving);
    EXPECT_EQ(MainWindow::weatherReaderState, MainWindow::readerStale);

    // Green stays green while datagrams come; it is not set again, so a
    // lamp set elsewhere meanwhile keeps its state.
    ++trafficReader.datagramCount;
    MainWindow::trafficReaderState = MainWindow::readerNotStarted;
    updateReaderLights();
    EXPECT_EQ(MainWindow::trafficReaderState, MainWindow::readerNotStarted);
    // No datagram has arrived since the last call, so the lamp goes stale whatever it was set to.
    updateReaderLights();
    EXPECT_EQ(MainWindow::trafficReaderState, MainWindow::readerStale);
}

// The log's clock, moved by the test and read by the reader's thread too.
std::atomic<std::int64_t> floodClockMs{0};

// A QNH reader on loopback, flooded with datagrams it cannot use.
class FloodedQnhReader : public test::FeedTest, protected LoopbackReceiver<QnhReader> {
protected:
    // The log clock reads floodClockMs, which is atomic because the reader's thread writes log
    // lines while the test moves it. The reader starts in the constructor, so every test begins
    // with it running.
    FloodedQnhReader() {
        gf_setLogClock([] { return std::chrono::steady_clock::time_point{milliseconds{floodClockMs.load()}}; });
        start(true);
    }
    // Sends a QNH that the reader publishes, and waits until it has: every
    // datagram sent before it has been handled then.
    void sendQnhAndWait(int qnhHpa) {
        send(fmtlib::format(R"({{"QNH":{}}})", qnhHpa));
        ASSERT_TRUE(lf_waitUntil([qnhHpa] { return MainWindow::qnh == qnhHpa; }));
    }
};

TEST_F(FloodedQnhReader, WritesTheFirstLinesOfEachKindAndTheirCountsOnceTheFloodStops) {
    // Five kinds of unusable datagrams, five of each. For each kind the first three lines are
    // written at once and the other two are counted: 15 lines plus 5 count lines, 20 in all.
    const std::function<std::string(int)> floods[] = {
        [](int index) { return fmtlib::format(R"({{"qnh":{}}})", index); },
        [](int index) { return fmtlib::format(R"({{"QNH":{}}})", 900 + index); },
        [](int index) { return fmtlib::format("QNH={}", index); },
        [](int index) { return fmtlib::format(R"({{"QNH":"hPa{}"}})", index); },
        [](int index) { return std::string(UdpReceiver::kBufferSize + index, 'x'); },
    };
    // Each published QNH differs from the one before, so no wait is met by an earlier value: 1020
    // to 1024 after the floods, and 1025 after the clock moves.
    int qnhHpa = 1020;
    for (const auto& flood : floods) {
        for (int index = 0; index < 5; ++index) {
            send(flood(index));
        }
        sendQnhAndWait(qnhHpa++);
    }
    floodClockMs += 1000;
    sendQnhAndWait(qnhHpa);  // the reader wakes after the second of the flood
    ASSERT_TRUE(lf_waitUntil([this] { return log().lines().size() >= 20; }));
    // The count lines come in the byte order of their format strings ('?', 'E', 'Q', 'b', 'n'),
    // not in the order of the floods.
    EXPECT_THAT(log().lines(),
                ElementsAre("no QNH {\"qnh\":0}", "no QNH {\"qnh\":1}", "no QNH {\"qnh\":2}",
                            "? Strange QNH 900 found in {\"QNH\":900}", "? Strange QNH 901 found in {\"QNH\":901}",
                            "? Strange QNH 902 found in {\"QNH\":902}",
                            testing::AllOf(StartsWith("Exception [json.exception.parse_error"), EndsWith(", in QNH=0")),
                            testing::AllOf(StartsWith("Exception [json.exception.parse_error"), EndsWith(", in QNH=1")),
                            testing::AllOf(StartsWith("Exception [json.exception.parse_error"), EndsWith(", in QNH=2")),
                            "===> QNH string parse error: hPa0 in {\"QNH\":\"hPa0\"}",
                            "===> QNH string parse error: hPa1 in {\"QNH\":\"hPa1\"}",
                            "===> QNH string parse error: hPa2 in {\"QNH\":\"hPa2\"}",
                            "buffer overrun: 16384 bytes", "buffer overrun: 16385 bytes", "buffer overrun: 16386 bytes",
                            "===> 2 more lines like \"? Strange QNH {} found in {}\" left out",
                            "===> 2 more lines like \"Exception {}, in {}\" left out",
                            "===> 2 more lines like \"QNH string parse error: {} in {}\" left out",
                            "===> 2 more lines like \"buffer overrun: {} bytes\" left out",
                            "===> 2 more lines like \"no QNH {}\" left out"));
}

}  // namespace
