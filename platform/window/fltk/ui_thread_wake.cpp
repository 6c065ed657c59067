#include "platform/window/fltk/ui_thread_wake.h"

#include <utility>

namespace platform::window::fltk {

UiThreadWake::UiThreadWake(IdleWait& idleWait, std::function<void()> wakeDisplay)
    : idleWait_(idleWait), wakeDisplay_(std::move(wakeDisplay)) {}

void UiThreadWake::request() {
    if (!pending_.exchange(true)) {
        idleWait_.wake();
        wakeDisplay_();
    }
}

// The idle wait's wake is cleared before the outstanding mark. The other way
// round, a request between the two would set the mark and have its wake
// cleared: every later request would find the mark set and send nothing,
// and the UI thread would wait for ever. In this order a request before the
// mark is cleared sends nothing, but what it asks for was done before it,
// and the UI thread looks at that after this returns; a request after it
// sends a wake that the next wait hears.
void UiThreadWake::startRound() {
    idleWait_.clearWake();
    pending_ = false;
}

}  // namespace platform::window::fltk
