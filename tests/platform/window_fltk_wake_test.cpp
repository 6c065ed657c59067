// The FLTK backend's wakes of the UI thread, and other threads posting
// messages at the moments where a wake could be lost: without a display, the
// UI thread's loop as GetMessage runs it once the display is lost; on the X
// display (Xvfb in the test command), the loop in FLTK.

// Google Test first: FLTK's headers bring Xlib's macros (None).
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/support/window_fixture.h"
#include "platform/window/fltk/display_loss.h"
#include "platform/window/fltk/ui_thread_wake.h"
#include "platform/window/impl/message_queue.h"

namespace {

using platform::window::fltk::UiThreadWake;

// Long enough for a wake sent before the wait began; a lost wake fails the
// test after it instead of hanging it.
constexpr auto kWaitLimit = std::chrono::seconds(2);
// Long enough for the UI thread to be waiting in FLTK before the post.
constexpr auto kPostDelay = std::chrono::milliseconds(300);
constexpr int kCheckBoxId = 0x801d;
constexpr UINT kPostedLater = WM_APP + 7;

// The headless backend's wait, with a hook that runs just before it clears
// its wake.
class FakeIdleWait final : public platform::window::fltk::IdleWait {
public:
    void wake() override {
        {
            const std::lock_guard lock(mutex_);
            woken_ = true;
        }
        signal_.notify_all();
    }

    void clearWake() override {
        if (beforeClear) {
            std::exchange(beforeClear, nullptr)();
        }
        const std::lock_guard lock(mutex_);
        woken_ = false;
    }

    // False when no wake came within kWaitLimit.
    bool waitForWake() {
        std::unique_lock lock(mutex_);
        return signal_.wait_for(lock, kWaitLimit, [this] { return woken_; });
    }

    std::function<void()> beforeClear;  // UI thread; runs once

private:
    std::mutex mutex_;  // guards woken_
    std::condition_variable signal_;
    bool woken_ = false;
};

class UiThreadWakeTest : public ::testing::Test {
protected:
    // PostMessageW from another thread, done before this returns.
    void postFromAnotherThread() {
        std::thread([this] {
            queue_.post(MSG{});
            wake_.request();
        }).join();
    }

    // One round of the loop: what was posted is handled.
    void runRound() {
        wake_.startRound();
        while (queue_.takePosted(true)) {
            ++handled_;
        }
    }

    FakeIdleWait idleWait_;
    int displayWakes_ = 0;  // UI thread or a joined thread
    UiThreadWake wake_{idleWait_, [this] { ++displayWakes_; }};
    platform::window::impl::MessageQueue queue_;
    int handled_ = 0;
};

// A post just as the round starts, as the idle wait clears its wake, is
// handled in that round; the wake it sent must not leave the next post
// without one.
TEST_F(UiThreadWakeTest, PostAsTheRoundStartsLeavesLaterPostsTheirWake) {
    idleWait_.beforeClear = [this] { postFromAnotherThread(); };
    runRound();
    EXPECT_EQ(handled_, 1);

    postFromAnotherThread();
    ASSERT_TRUE(idleWait_.waitForWake()) << "the UI thread would wait for ever";
    runRound();
    EXPECT_EQ(handled_, 2);
}

// The pipe behind Fl::awake never fills: posts before the UI thread's next
// round send one wake, and the round makes room for the next.
TEST_F(UiThreadWakeTest, OneWakeIsOutstandingAtATime) {
    postFromAnotherThread();
    postFromAnotherThread();
    EXPECT_EQ(displayWakes_, 1);
    EXPECT_TRUE(idleWait_.waitForWake());

    runRound();
    postFromAnotherThread();
    EXPECT_EQ(displayWakes_, 2);
    EXPECT_EQ(handled_, 2);
}

class FltkWakeTest : public vantrel::test::WindowTest {
protected:
    platform::window::Backend backend() const override { return platform::window::Backend::fltk; }

    void SetUp() override {
        // Run in one process with the other FLTK tests, the fatal error's
        // test leaves the display lost for good.
        if (platform::window::fltk::displayLost()) {
            GTEST_SKIP() << "the display was lost by an earlier test in this process";
        }
        WindowTest::SetUp();
    }
};

// A control changed within the round's Fl::check (an FLTK timeout due at
// once), which reads the wake the change sends; the round shows the change
// and finds nothing posted, so the UI thread waits in FLTK. A message posted
// from another thread then must wake it: no outside Fl::awake rescues it
// within the limit.
TEST_F(FltkWakeTest, ChangeWhileFltkReadsItsWakesLeavesLaterPostsTheirWake) {
    const HWND checkBox = createControl(u"button", BS_CHECKBOX, kCheckBoxId, {5, 149, 17, 161});
    pumpPending();
    Fl::add_timeout(
        0.0, [](void* control) { SendMessageW(static_cast<HWND>(control), BM_SETCHECK, BST_CHECKED, 0); },
        checkBox);

    std::mutex mutex;  // guards handled
    std::condition_variable handledSignal;
    bool handled = false;
    bool handledInTime = false;  // the poster's until it is joined
    std::thread poster([&, window = window_] {
        std::this_thread::sleep_for(kPostDelay);
        PostMessageW(window, kPostedLater, 0, 0);
        std::unique_lock lock(mutex);
        handledInTime = handledSignal.wait_for(lock, kWaitLimit, [&handled] { return handled; });
        if (!handledInTime) {
            Fl::awake();  // ends the lost wait, so that the test fails instead of hanging
        }
    });
    runLoopUntil([&](const MSG& message) {
        if (message.message != kPostedLater) {
            return false;
        }
        {
            const std::lock_guard lock(mutex);
            handled = true;
        }
        handledSignal.notify_all();
        return true;
    });
    poster.join();

    EXPECT_TRUE(handledInTime) << "the UI thread missed the wake of a message posted while it waited";
    EXPECT_EQ(IsDlgButtonChecked(window_, kCheckBoxId), BST_CHECKED);
}

}  // namespace
