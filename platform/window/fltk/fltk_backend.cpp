// The backend on an X display through FLTK. FLTK is not thread-safe, so
// only the UI thread touches it: other threads change the registry and wake
// the UI thread with Fl::awake, which never waits for it; the UI thread then
// shows the changed state before the loop looks at the posted messages.
//
// Once the display is lost (display_loss.h) FLTK and X are touched no more:
// the UI thread waits for the layer's messages in the headless backend's
// wait, paints draw nothing, and every top-level window is asked to close,
// as its close box does. Each wake reaches both waits (ui_thread_wake.h).

#include <FL/Fl.H>
#include <FL/x.H>

#include <map>

#include "platform/window/fltk/display_loss.h"
#include "platform/window/fltk/offscreen_painter.h"
#include "platform/window/fltk/ui_thread_wake.h"
#include "platform/window/fltk/widgets.h"
#include "platform/window/fltk/x11.h"
#include "platform/window/impl/backend_interface.h"
#include "platform/window/impl/window_registry.h"
#include "platform/window/user_input.h"

namespace {

using platform::window::fltk::MirroredWidget;
using platform::window::fltk::TopLevelWindow;
using platform::window::fltk::UiThreadWake;
using platform::window::fltk::whileDisplayUsable;

// Fl::wait's "forever": its wait ends with an event or Fl::awake.
constexpr double kWaitForeverS = 1e20;

platform::window::impl::BackendImpl& lf_headless() { return platform::window::impl::headlessBackend(); }

// The headless backend's wait, where the UI thread waits once the display is
// lost.
class HeadlessIdleWait final : public platform::window::fltk::IdleWait {
public:
    void wake() override { lf_headless().wake(); }
    void clearWake() override { lf_headless().processPendingEvents(); }
};

void lf_wakeFltk() {
    if (!platform::window::fltk::displayLost()) {
        Fl::awake();
    }
}

class FltkBackend final : public platform::window::impl::BackendImpl {
public:
    FltkBackend() {
        // Starts FLTK's thread support (the pipe behind Fl::awake); the UI
        // thread keeps the lock, which Fl::wait gives up while it waits.
        whileDisplayUsable([] {
            Fl::lock();
            platform::window::fltk::openDisplay();
        });
    }

    void windowCreated(HWND hwnd) override {
        if (closedOnLoss_) {
            platform::window::closeWindow(hwnd);  // made without a display: only top-level windows close
            return;
        }
        whileDisplayUsable([this, hwnd] {
            const auto state = platform::window::impl::registry().snapshot(hwnd);
            if (!state) {
                return;
            }
            MirroredWidget* widget = platform::window::fltk::makeWidget(*state, topLevel(state->parent));
            if (widget != nullptr) {
                widgets_.emplace(hwnd, widget);
                widget->mirror(*state);
            }
        });
    }

    void windowDestroyed(HWND hwnd) override {
        const auto found = widgets_.find(hwnd);
        if (found == widgets_.end()) {
            return;
        }
        Fl_Widget& widget = found->second->widget();
        widgets_.erase(found);
        whileDisplayUsable([&widget] {
            widget.hide();
            if (widget.parent() != nullptr) {
                widget.parent()->remove(widget);
            }
            Fl::delete_widget(&widget);
        });
    }

    void stateChanged() override { wake_.request(); }
    void wake() override { wake_.request(); }

    // The round reads FLTK's wakes (Fl::check) before it starts (clears the
    // mark of the outstanding wake), and starts before it looks at what
    // changed and, in the loop, at the posted messages: a wake sent before
    // the start is answered by the look, one sent after it is heard by the
    // next wait (Fl::wait, or the idle wait after a loss). Started before
    // Fl::check, a change or post during Fl::check would keep its mark while
    // Fl::check read its wake: every later wake would be skipped, and
    // Fl::wait would wait for an X event, on a virtual display for ever. A
    // loss during Fl::check or the look leaves the UI thread in the idle
    // wait next, which hears every wake sent after the start.
    void processPendingEvents() override {
        whileDisplayUsable([] { Fl::check(); });
        wake_.startRound();
        whileDisplayUsable([this] { mirrorChanges(); });
        if (platform::window::fltk::displayLost()) {
            closeOnLoss();
        }
    }

    void waitForEvents() override {
        if (closedOnLoss_) {
            lf_headless().waitForEvents();
            return;
        }
        whileDisplayUsable([] { Fl::wait(kWaitForeverS); });
    }

    // The painter draws nothing once the display is lost.
    platform::window::impl::DrawSurface& beginPaint(HWND hwnd, const RECT& clip) override {
        painter_.begin(topLevel(hwnd), clip);
        return painter_;
    }

    void endPaint(HWND hwnd) override {
        painter_.end();
        whileDisplayUsable([this, hwnd] {
            if (TopLevelWindow* window = topLevel(hwnd)) {
                window->redraw();
            }
        });
    }

private:
    // Once, when the display is found lost: the program hears of it, and
    // every top-level window is asked to close as its close box asks, also
    // one made later.
    void closeOnLoss() {
        if (closedOnLoss_) {
            return;
        }
        closedOnLoss_ = true;
        platform::window::impl::reportDisplayLost(platform::window::fltk::displayLossReason());
        for (const HWND hwnd : platform::window::impl::registry().topLevelWindows()) {
            platform::window::closeWindow(hwnd);
        }
    }

    // The widgets show their windows' changed state. UI thread, display usable.
    void mirrorChanges() {
        for (const auto& state : platform::window::impl::registry().takeChanged()) {
            const auto found = widgets_.find(state.handle);
            if (found != widgets_.end()) {
                found->second->mirror(state);
            }
        }
    }

    TopLevelWindow* topLevel(HWND hwnd) {
        const auto found = widgets_.find(hwnd);
        return found == widgets_.end() ? nullptr : dynamic_cast<TopLevelWindow*>(found->second);
    }

    HeadlessIdleWait idleWait_;
    UiThreadWake wake_{idleWait_, lf_wakeFltk};
    bool closedOnLoss_ = false;  // UI thread only: the loss was reported and the windows asked to close
    std::map<HWND, MirroredWidget*> widgets_;  // UI thread only; the widgets belong to FLTK
    platform::window::fltk::OffscreenPainter painter_;
};

}  // namespace

namespace platform::window::impl {

BackendImpl& displayBackend() {
    static auto& backend = *new FltkBackend;
    return backend;
}

bool openDisplay() { return platform::window::fltk::openDisplay(); }

}  // namespace platform::window::impl
