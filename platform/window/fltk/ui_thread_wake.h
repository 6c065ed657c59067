#pragma once
// The FLTK backend's wakes of the UI thread. Other threads wake it when they
// change a window or post a message; it may then be waiting in FLTK (while
// the display is usable) or in the idle wait that stands in once the display
// is lost, and a wake reaches both, as the loss can come between the send
// and the wait. One wake is outstanding at a time, so the pipe behind
// Fl::awake never fills: the UI thread looks at everything that changed once
// it runs.

#include <atomic>
#include <functional>

namespace platform::window::fltk {

// Where the UI thread waits once the display is lost (the headless
// backend's wait).
class IdleWait {
public:
    virtual ~IdleWait() = default;
    // Any thread, never waiting: ends the current or the next wait.
    virtual void wake() = 0;
    // UI thread: forgets the wakes sent so far.
    virtual void clearWake() = 0;
};

class UiThreadWake {
public:
    // wakeDisplay ends FLTK's wait (Fl::awake), any thread, and does nothing
    // once the display is lost.
    UiThreadWake(IdleWait& idleWait, std::function<void()> wakeDisplay);

    // Any thread, never waiting: wakes the UI thread unless a wake is
    // outstanding already.
    void request();

    // UI thread, before it looks at what changed and at the posted messages:
    // the wakes sent so far are answered by that look. Called after its last
    // read of the display's wakes (Fl::check, Fl::wait) before that look: a
    // wake read after the start would leave the mark set with no wake left
    // for the next wait.
    void startRound();

private:
    IdleWait& idleWait_;
    std::function<void()> wakeDisplay_;
    std::atomic<bool> pending_{false};  // a wake was sent since the last startRound
};

}  // namespace platform::window::fltk
