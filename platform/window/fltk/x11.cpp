/*
 * Opens the X display named by DISPLAY for FLTK and installs the display-loss handlers right
 * after. It also asks the window manager, through an EWMH client message, to keep a shown window
 * above the others or to stop doing so.
 */
#include "platform/window/fltk/x11.h"

#include <FL/x.H>

#include <cstdlib>

#include "platform/window/fltk/display_loss.h"

namespace platform::window::fltk {

bool openDisplay() {
    // A display FLTK already holds is reused, so a later call opens nothing and installs no
    // handlers again.
    if (fl_display != nullptr) {
        return true;
    }
    const char* name = std::getenv("DISPLAY");
    // An unset or empty DISPLAY gives false without any Xlib call.
    if (name == nullptr || *name == '\0') {
        return false;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        return false;
    }
    fl_open_display(display);
    // Comes after fl_open_display so that these handlers replace the ones FLTK set.
    watchForDisplayLoss(display);
    return true;
}

void keepAbove(Fl_Window& window, bool above) {
    // A window not shown yet has no X window for fl_xid to name.
    if (!window.shown()) {
        return;
    }
    // The request the window-manager hints (EWMH) define: _NET_WM_STATE, action 1
    // (add) or 0 (remove), the state, no second state, source 1 (an
    // application).
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(&window);
    event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = above ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    // Sent to the root window with the substructure masks, where the window manager hears such
    // requests.
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Flushed so the request leaves Xlib's buffer at once.
    XFlush(fl_display);
}

}  // namespace platform::window::fltk
