// Windows' requests to end the program that reach the hidden window of
// platform::TerminationSignals: a log-off or shutdown, and taskkill. Each
// calls the function once, as SIGTERM does on Linux. The session's end is
// answered only once the object ends, that is once the program has closed
// down: Windows ends the process after the answer. (A console's Ctrl-C,
// Ctrl-Break or close cannot be sent under Wine: GenerateConsoleCtrlEvent
// fails there.)

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/os/termination_signals.h"

namespace {

using namespace std::chrono_literals;

bool lf_waitForCalls(const std::atomic<int>& calls, int wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (calls < wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    return calls == wanted;
}

// The hidden top-level window that hears the session's end.
HWND lf_endRequestWindow() { return ::FindWindowW(L"VantrelEndRequests", nullptr); }

TEST(TerminationSignalsWin32, SessionEndIsAnsweredOnlyOnceTheObjectEnds) {
    std::atomic<int> calls{0};
    std::future<LRESULT> answer;
    {
        const platform::TerminationSignals signals([&calls] { ++calls; });
        const HWND window = lf_endRequestWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
        EXPECT_EQ(calls, 0);
        answer = std::async(std::launch::async, [window] { return ::SendMessageW(window, WM_ENDSESSION, TRUE, 0); });
        ASSERT_TRUE(lf_waitForCalls(calls, 1));
        // The program closes down meanwhile.
        EXPECT_EQ(answer.wait_for(200ms), std::future_status::timeout);
    }
    EXPECT_EQ(answer.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(calls, 1);
}

// What taskkill (without /F) sends.
TEST(TerminationSignalsWin32, WindowCloseIsAnsweredAtOnce) {
    std::atomic<int> calls{0};
    const platform::TerminationSignals signals([&calls] { ++calls; });
    const HWND window = lf_endRequestWindow();
    ASSERT_NE(window, nullptr);
    ::SendMessageW(window, WM_CLOSE, 0, 0);  // returns once the window has answered
    EXPECT_EQ(calls, 1);
}

}  // namespace
