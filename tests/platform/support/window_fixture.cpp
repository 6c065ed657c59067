/*
 * Runs each window test against one top-level window whose class is registered once per process.
 * SetUp picks the backend, skipping the test when no X display is set, points current_ at the
 * running fixture and creates the window. The static procedure then records each message of that
 * window in received_ and offers it to handler_. TearDown destroys the window, drains the queue
 * and clears current_.
 */
#include "platform/support/window_fixture.h"

#include <cstdlib>
#include <utility>

#include "platform/window/headless.h"

namespace vantrel::test {

namespace {

void lf_registerTestClass(WNDPROC procedure) {
    // Registered on the first call only, with that call's procedure; later calls reuse the atom
    // and still check it.
    static const ATOM atom = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kTestClassName;
        return RegisterClassExW(&windowClass);
    }();
    ASSERT_NE(atom, 0);
}

}  // namespace

WindowTest* WindowTest::current_ = nullptr;

void WindowTest::SetUp() {
    if (!platform::window::selectBackend(backend())) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no X display: run the tests under xvfb-run, as tools/build-and-test does";
        }
        FAIL() << "the backend cannot be used on the display " << display;
    }
    // Set before the window is created, so the messages sent during creation are already recorded.
    current_ = this;
    lf_registerTestClass(testWindowProcedure);
    window_ = CreateWindowExW(0, kTestClassName, u"Vantrel test", WS_CAPTION | WS_SYSMENU, 40, 30,
                              kTestWindowWidthPx, kTestWindowHeightPx, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
}

void WindowTest::TearDown() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    // pumpPending leaves a quit message at the head of the queue; the removal below takes it so no
    // later loop sees it.
    pumpPending();
    MSG quit{};
    PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE);  // a quit request left by the test
    platform::window::takeHeadlessPaints();
    current_ = nullptr;
}

HWND WindowTest::createControl(const char16_t* className, DWORD style, int id, RECT rect, const char16_t* text) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, window_,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

void WindowTest::pumpPending() {
    MSG message{};
    // Peeking without removal first leaves a quit message queued, where it can still end
    // runLoopUntil's GetMessageW or be taken by TearDown.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageW(&message);
    }
}

void WindowTest::runLoopUntil(std::function<bool(const MSG&)> done) {
    // The new handler tests each message with done, then passes it to the handler set before,
    // which is restored after the loop. For example, done true on kDriven posts a quit,
    // GetMessageW returns 0 and the loop ends.
    auto previous = std::exchange(handler_, [this, done = std::move(done), inner = handler_](
                                                HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) -> std::optional<LRESULT> {
        if (done(MSG{hwnd, message, wParam, lParam, 0, {}})) {
            PostQuitMessage(0);
        }
        return inner ? inner(hwnd, message, wParam, lParam) : std::nullopt;
    });
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    handler_ = std::move(previous);
}

LRESULT WindowTest::testWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (current_ != nullptr) {
        // Recorded even when the handler then answers the message.
        current_->received_.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
        if (current_->handler_) {
            if (const auto result = current_->handler_(hwnd, message, wParam, lParam)) {
                return *result;
            }
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void EnterSubclass::install(HWND editBox) {
    seen.clear();
    enters = 0;
    // SetWindowLongPtrW returns the replaced procedure, which procedure forwards to; the state is
    // static, so it serves one edit box at a time.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EnterSubclass::procedure)));
}

LRESULT EnterSubclass::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(message);
    // Enter is answered here and never reaches the replaced procedure.
    if (message == WM_CHAR && wParam == 13) {
        ++enters;
        return 0;
    }
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
}

}  // namespace vantrel::test
