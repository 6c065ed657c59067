// The Win32 backend on Windows' own desktop (under Wine on Xvfb in the test
// command): a window with the main window's kinds of controls, driven by the
// program from another thread and by the user on the real controls, read
// back through the real window handles, and a screenshot of it in the build
// folder.

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/support/window_fixture.h"
#include "platform/window/inspect.h"
#include "support/png_file.h"
#include "windows/support/real_windows.h"

namespace {

using vantrel::test::EnterSubclass;
using vantrel::test::findRealWindow;
using vantrel::test::RealControl;
using vantrel::test::RealInput;
using vantrel::test::screenshotOf;
using vantrel::test::WindowTest;

// COLORREF stores 0x00BBGGRR, so this is red 0x99, green 0xCC, blue 0xFF. The screenshot's
// 0xRRGGBB pixel therefore reads it as 0x99CCFF.
constexpr COLORREF kPanel = 0xFFCC99;
// Its red and blue bytes are equal, so the screenshot shows the same number, 0x32CD32.
constexpr COLORREF kGreen = 0x32CD32;
// As a COLORREF this is red 0xFF, green 0xFF, blue 0, which the screenshot gives as 0xFFFF00.
constexpr COLORREF kYellow = 0x00FFFF;
constexpr int kCheckBoxId = 0x801d;
constexpr int kComboId = 0x8032;
constexpr int kEditId = 0x8047;
constexpr int kButtonId = 0x805a;
// The worker posts this after its last change. Seeing it in the UI thread's queue tells the test
// that everything the worker queued before it has arrived.
constexpr UINT kDriven = WM_APP + 5;
// The fixture's window, as other programs find it.
constexpr std::u16string_view kClass = u"VantrelTestWindow";
constexpr std::u16string_view kTitle = u"Vantrel test";

// Adds to the fixture's window one control of each kind the main window uses, plus a handler that
// paints as the main window does. input_ reaches the same window from outside, by class and title.
class WindowWin32Test : public WindowTest {
protected:
    platform::window::Backend backend() const override { return platform::window::Backend::win32; }

    void SetUp() override {
        WindowTest::SetUp();
        // Without a window from the base SetUp there is nothing to add controls to.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Rectangles are left, top, right, bottom in the client area, as the first test reads them
        // back. BS_CHECKBOX, unlike BS_AUTOCHECKBOX, does not tick itself on a click.
        checkBox_ = createControl(u"button", BS_CHECKBOX, kCheckBoxId, {5, 149, 17, 161});
        // The height of 200 includes the dropped-down list; the closed box shows one line.
        combo_ = createControl(u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, kComboId, {217, 226, 267, 426});
        edit_ = createControl(u"Edit", WS_BORDER, kEditId, {217, 343, 317, 359});
        button_ = createControl(u"button", BS_DEFPUSHBUTTON, kButtonId, {758, 369, 848, 389}, u"Flush static");
        // WM_CLOSE gets an answer of 0, so the close box in the input test only reports and the
        // window stays for the reads that follow. Every other message not named here gets nullopt.
        handler_ = [](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_PAINT) {
                paint(hwnd);
                return 0;
            }
            if (message == WM_CTLCOLOREDIT) {
                // This brush fills the edit box's background. The screenshot checks it at (312,
                // 351), which lies inside the edit's rectangle of 217..317 by 343..359.
                static const HBRUSH yellow = CreateSolidBrush(kYellow);
                return reinterpret_cast<LRESULT>(yellow);
            }
            return message == WM_CLOSE ? std::optional<LRESULT>(0) : std::nullopt;
        };
        EnterSubclass::install(edit_);
        // The window is shown and painted once before any test reads it or takes its screenshot.
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
    }

    // What the main window paints of its own: the panel, the message line
    // and their texts.
    static void paint(HWND hwnd) {
        static const HBRUSH panel = CreateSolidBrush(kPanel);
        static const HBRUSH green = CreateSolidBrush(kGreen);
        PAINTSTRUCT ps{};
        const HDC dc = BeginPaint(hwnd, &ps);
        // The panel covers y 112 to 392 and the message line y 448 to 476, both across the full
        // 880 pixels. The screenshot samples (860, 200) and (870, 470) inside them.
        const RECT panelRect{0, 112, 880, 392};
        const RECT messageLine{0, 448, 880, 476};
        FillRect(dc, &panelRect, panel);
        FillRect(dc, &messageLine, green);
        // This draws a one-pixel black line at y 140 across the width; the screenshot expects 0 at
        // (860, 140).
        SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, 0, 140, nullptr);
        LineTo(dc, 880, 140);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kGreen);
        TextOutW(dc, 390, 7, u"Vantrel", 7);
        SetTextColor(dc, kYellow);
        // TextOutW takes a length rather than a terminator; 48 is this message's full length.
        TextOutW(dc, 3, 455, u"Close window button clicked, closing Vantrel ...", 48);
        SetTextColor(dc, 0);
        TextOutW(dc, 25, 147, u"Scan for liveries", 17);
        EndPaint(hwnd, &ps);
    }

    // The program's other threads change the controls while the UI thread
    // waits for them to end, as it does when it joins the worker: none of
    // these calls may wait for the UI thread.
    void changeFromAnotherThreadWhileJoiningIt() {
        std::thread worker([this] {
            for (const char16_t* item : {u"20", u"25/30", u"40"}) {
                SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            }
            // Index 1 is "25/30", the second item added. The first test expects it as the closed
            // list's text.
            SendMessageW(combo_, CB_SETCURSEL, 1, 0);
            SendMessageW(checkBox_, BM_SETCHECK, BST_CHECKED, 0);
            SetWindowTextW(edit_, u"EDDF");
            EnableWindow(button_, FALSE);
            const RECT messageLine{0, 448, 880, 476};
            // Only the message line is invalidated, so its repaint is the one the UI thread has to
            // produce after the join.
            InvalidateRect(window_, &messageLine, TRUE);
            PostMessageW(window_, kDriven, 0, 0);
        });
        // The UI thread handles no messages while it joins. Any call above that had to wait for it
        // would never return, and the test would hang.
        worker.join();
        // pumpPending lets the pending WM_PAINT through, because Windows hands WM_PAINT out only
        // after the posted messages.
        runLoopUntil([](const MSG& message) { return message.message == kDriven; });
        pumpPending();
    }

    HWND checkBox_ = nullptr;
    HWND combo_ = nullptr;
    HWND edit_ = nullptr;
    HWND button_ = nullptr;
    RealInput input_{kClass, kTitle};
};

TEST_F(WindowWin32Test, RealWindowShowsTheProgramsControlsAndPaint) {
    changeFromAnotherThreadWhileJoiningIt();

    const auto real = findRealWindow(kClass, kTitle);
    ASSERT_TRUE(real);
    EXPECT_TRUE(real->visible);
    // The client area keeps the size the program's layout is made for.
    EXPECT_EQ((std::pair{real->clientWidth, real->clientHeight}),
              (std::pair{880, 516 - platform::window::kCaptionHeightPx}));
    // The expected classes are in the order the controls were created in. GetClassNameW gives
    // "Button" for the controls created as "button".
    ASSERT_EQ(real->controls.size(), 4U);
    std::vector<std::u16string> classes;
    for (const RealControl& control : real->controls) {
        classes.push_back(control.className);
    }
    EXPECT_EQ(classes, (std::vector<std::u16string>{u"Button", u"ComboBox", u"Edit", u"Button"}));

    const RealControl* checkBox = real->control(kCheckBoxId);
    const RealControl* combo = real->control(kComboId);
    const RealControl* edit = real->control(kEditId);
    const RealControl* button = real->control(kButtonId);
    ASSERT_TRUE(checkBox && combo && edit && button);
    EXPECT_TRUE(checkBox->checked);
    EXPECT_EQ((std::vector{checkBox->left, checkBox->top, checkBox->right, checkBox->bottom}),
              (std::vector{5, 149, 17, 161}));
    EXPECT_EQ(combo->items, (std::vector<std::u16string>{u"20", u"25/30", u"40"}));
    EXPECT_EQ(combo->selection, 1);
    // For a drop-down list the window text is the selected item, here index 1's "25/30".
    EXPECT_EQ(combo->text, u"25/30");
    EXPECT_EQ(edit->text, u"EDDF");
    EXPECT_TRUE(edit->enabled);
    EXPECT_EQ(button->text, u"Flush static");
    EXPECT_FALSE(button->enabled);
    EXPECT_TRUE(button->visible);

    // The read is repeated until all three sampled spots show their colours, so an unpainted or
    // covered window is not mistaken for a wrong one.
    const auto shot = screenshotOf(kClass, kTitle, [](const auto& painted) {
        return painted.pixel(860, 200) == 0x99CCFFU && painted.pixel(870, 470) == 0x32CD32U &&
               painted.pixel(312, 351) == 0xFFFF00U;
    });
    ASSERT_TRUE(shot);
    // The picture is written before the checks, so a failing one can still be looked at in the
    // build folder.
    ASSERT_TRUE(vantrel::test::writePng(VANTREL_BINARY_DIR "/window_win32_screenshot.png", shot->width, shot->height,
                                        shot->rgb));
    EXPECT_EQ(shot->pixel(860, 200), 0x99CCFFU);  // the panel
    EXPECT_EQ(shot->pixel(870, 470), 0x32CD32U);  // the message line
    EXPECT_EQ(shot->pixel(860, 50), 0U);          // the class brush
    EXPECT_EQ(shot->pixel(860, 140), 0U);         // a separator line
    EXPECT_EQ(shot->pixel(312, 351), 0xFFFF00U);  // the edit box in the colour its parent gave
}

TEST_F(WindowWin32Test, UsersInputOnTheRealControlsReachesTheProgram) {
    changeFromAnotherThreadWhileJoiningIt();
    // This drops the messages from SetUp and the worker, so only the user's input is compared.
    received_.clear();

    ASSERT_TRUE(input_.click(kCheckBoxId));
    ASSERT_TRUE(input_.pressDown(kComboId));
    ASSERT_TRUE(input_.type(kEditId, u"LOWW"));
    ASSERT_TRUE(input_.pressEnter(kEditId));
    ASSERT_TRUE(input_.closeBox());
    pumpPending();

    // Only WM_COMMAND and WM_CLOSE are kept, so painting and focus messages caused by the input
    // stay out of the comparison.
    std::vector<std::pair<UINT, WPARAM>> messages;
    for (const MSG& message : received_) {
        if (message.message == WM_COMMAND || message.message == WM_CLOSE) {
            messages.emplace_back(message.message, message.wParam);
        }
    }
    EXPECT_EQ(messages, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, MAKEWPARAM(kCheckBoxId, BN_CLICKED)},
                                                             {WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELCHANGE)},
                                                             {WM_CLOSE, 0}}));
    // A click alone ticks nothing: the program decides.
    EXPECT_EQ(IsDlgButtonChecked(window_, kCheckBoxId), BST_CHECKED);
    // The Down key moved the selection from 1 to 2, which is "40", the last item.
    EXPECT_EQ(SendMessageW(combo_, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(platform::window::inspectWindow(edit_)->text, u"LOWW");
    // The single Enter press reached EnterSubclass once.
    EXPECT_EQ(EnterSubclass::enters, 1);

    // The program's answer shows on the real control again.
    SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    CheckDlgButton(window_, kCheckBoxId, BST_UNCHECKED);
    pumpPending();
    const auto real = findRealWindow(kClass, kTitle);
    ASSERT_TRUE(real);
    ASSERT_TRUE(real->control(kComboId) && real->control(kCheckBoxId));
    EXPECT_EQ(real->control(kComboId)->selection, -1);
    EXPECT_FALSE(real->control(kCheckBoxId)->checked);
}

TEST_F(WindowWin32Test, MovesGoBothWaysAndTopmostAndDestroyingReachTheRealWindow) {
    pumpPending();
    // The user's drag shows in the program's own view: GetWindowRect on window_ gives the new
    // corner.
    ASSERT_TRUE(input_.moveTo(120, 90));
    pumpPending();
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(window_, &rect));
    EXPECT_EQ((std::pair{rect.left, rect.top}), (std::pair{120, 90}));

    // SWP_NOSIZE keeps the size, so only the position and the topmost flag change, and the real
    // window reports both.
    SetWindowPos(window_, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE);
    pumpPending();
    auto real = findRealWindow(kClass, kTitle);
    ASSERT_TRUE(real);
    EXPECT_EQ((std::pair{real->left, real->top}), (std::pair{200, 150}));
    EXPECT_TRUE(real->topmost);

    // A hidden control stays among the children; only its visible flag changes.
    ShowWindow(edit_, SW_HIDE);
    pumpPending();
    real = findRealWindow(kClass, kTitle);
    ASSERT_TRUE(real);
    ASSERT_NE(real->control(kEditId), nullptr);
    EXPECT_FALSE(real->control(kEditId)->visible);

    DestroyWindow(window_);
    // The handle is cleared so that nothing later uses a destroyed window. After this the window
    // is no longer found by class and title.
    window_ = nullptr;
    pumpPending();
    EXPECT_FALSE(findRealWindow(kClass, kTitle));
}

}  // namespace
