// The FLTK backend's wakes of the UI thread, without a display: the UI
// thread's loop as GetMessage runs it once the display is lost, and other
// threads posting messages at the moments where a wake could be lost.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/window/fltk/ui_thread_wake.h"
#include "platform/window/impl/message_queue.h"

namespace {

using platform::window::fltk::UiThreadWake;

// Long enough for a wake sent before the wait began; a lost wake fails the
// test after it instead of hanging it.
constexpr auto kWaitLimit = std::chrono::seconds(2);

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

}  // namespace
