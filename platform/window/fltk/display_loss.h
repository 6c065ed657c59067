#pragma once
// The loss of the X display: the X server ended, or the connection to it
// broke (a remote session closed). By default Xlib then ends the process
// with exit(), as FLTK's fatal error does, and as Xlib does on any failed
// request (an X protocol error); the program's other threads would go on
// running while the static objects are destroyed under them. Here none
// exits: a lost display is marked lost, and the backend never touches FLTK
// or X again and carries on without a display; a failed request is only
// reported on standard error (Fl::warning, as FLTK reports it).
//
// Needs libX11 1.7 or later (XSetIOErrorExitHandler); Debian 12 has 1.8.

#include <X11/Xlib.h>

#include <string>
#include <utility>

namespace platform::window::fltk {

// FLTK's fatal error (Fl::fatal), which must not return: it unwinds the
// FLTK call under way, and the display is lost.
struct FltkFatalError {};

// Installs the handlers for the display FLTK has just been given: Xlib's
// error and I/O error handlers and the display's exit handler, which return
// instead of exiting, and FLTK's fatal error, which throws FltkFatalError.
// Replaces whatever FLTK installed before. UI thread.
void watchForDisplayLoss(Display* display);

// Whether the display is lost, for good. Any thread.
bool displayLost();

// What was lost, for the log: "the connection to the X display :1 broke",
// or FLTK's fatal message. Empty while the display is there. UI thread.
std::string displayLossReason();

// Runs an action that calls FLTK or X, unless the display is lost. FLTK's
// fatal error during the action ends the action; the display is lost then.
// UI thread.
template <class Action>
void whileDisplayUsable(Action&& action) {
    if (displayLost()) {
        return;
    }
    try {
        std::forward<Action>(action)();
    } catch (const FltkFatalError&) {
        // displayLost() holds from now on
    }
}

}  // namespace platform::window::fltk
