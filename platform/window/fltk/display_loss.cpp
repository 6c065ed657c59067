#include "platform/window/fltk/display_loss.h"

#include <FL/Fl.H>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::size_t kMessageCapacity = 256;  // bytes kept of FLTK's fatal message and of an X error's text

std::atomic<bool> lost{false};

// Never destroyed: an X call during the static objects' destruction may
// still report the loss.
std::string& lf_reason() {
    static auto& reason = *new std::string;
    return reason;
}

// The first loss tells the reason; the reason is written before the flag.
void lf_markLost(std::string reason) {
    if (lost) {
        return;
    }
    lf_reason() = std::move(reason);
    lost = true;
}

// A failed request (BadWindow and the like) leaves the display usable.
int lf_onProtocolError(Display* display, XErrorEvent* error) {
    std::array<char, kMessageCapacity> text{};
    XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
    Fl::warning("X error: %s (request %d)", text.data(), static_cast<int>(error->request_code));
    return 0;
}

// Xlib's I/O error: the connection is gone. Returning hands over to the
// display's exit handler.
int lf_onIoError(Display* display) {
    lf_markLost("the connection to the X display " + std::string(DisplayString(display)) + " broke");
    return 0;
}

// In place of exit(): Xlib returns from the failed call, and every later
// call on the display fails at once.
void lf_keepRunning(Display* /*display*/, void* /*data*/) {}

[[noreturn]] void lf_onFltkFatal(const char* format, ...) {
    std::array<char, kMessageCapacity> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    lf_markLost(std::string("FLTK: ") + text.data());
    throw platform::window::fltk::FltkFatalError{};
}

}  // namespace

namespace platform::window::fltk {

void watchForDisplayLoss(Display* display) {
    XSetErrorHandler(lf_onProtocolError);
    XSetIOErrorHandler(lf_onIoError);
    XSetIOErrorExitHandler(display, lf_keepRunning, nullptr);
    Fl::fatal = lf_onFltkFatal;
}

bool displayLost() { return lost; }

std::string displayLossReason() { return lost ? lf_reason() : std::string(); }

}  // namespace platform::window::fltk
