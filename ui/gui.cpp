/*
 * Starts the user interface on the calling thread. gf_runGui loads the title from the string table
 * and registers the window class under that title. It then calls initInstance, which polls
 * MainWindow::readyFlag, reads the saved position and creates the window. Next it ensures the data
 * folder exists, posts the worker-start message to MainWindow::hwnd and pumps messages until
 * WM_QUIT. Any failure before the loop is logged and returns 0.
 */
#include "ui/gui.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <thread>

#include "core/data_paths.h"
#include "core/format.h"
#include "core/log.h"
#include "platform/window/backend.h"
#include "platform/window/resources.h"
#include "platform/window/win32.h"
#include "ui/status/main_window.h"
#include "ui/status/program_resources.h"
#include "ui/window_position.h"
#include "ui/window_procedure.h"

namespace {

constexpr int kWindowWidthPx = 880;
constexpr int kWindowHeightPx = 516;
constexpr int kTitleCapacity = 100;  // wide characters
// 18 checks at 50 ms each bound the wait to about 900 ms before initInstance gives up.
constexpr int kReadyChecks = 18;
constexpr auto kReadyCheckInterval = std::chrono::milliseconds(50);

// The string table, as a compiled resource would hold it before the program
// runs.
const bool lf_stringTableFilled = [] {
    platform::window::setStringResource(kTitleStringId, u"Vantrel");
    return true;
}();


// Without a display the program closes as by its close box (the window
// layer asks the main window to close next); the log says why.
void lf_logDisplayLost(std::string_view reason) {
    gf_writeLog(fmtlib::format("Display lost: {}, closing {} ...", reason, kProductName));
}

bool lf_waitUntilReady() {
    // The flag is tested before each sleep, so a state that is already built costs no wait.
    for (int check = 0; check < kReadyChecks && !MainWindow::readyFlag; ++check) {
        std::this_thread::sleep_for(kReadyCheckInterval);
    }
    // The flag is read once more, so a state finished during the last sleep still counts.
    return MainWindow::readyFlag;
}

// The program's settings live there; a failure is logged and the start goes
// on.
void lf_makeDataFolder() {
    try {
        std::filesystem::create_directories(productDataFolder);
    } catch (const std::filesystem::filesystem_error& error) {
        gf_writeLogPlain(fmtlib::format("Failed to create directory: {}", error.what()));
    }
}

}  // namespace

bool gf_registerWindowClass(HINSTANCE instance, LPCWSTR title) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = gf_wndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = title;
    // The small icon reuses the large one rather than loading a second resource.
    windowClass.hIconSm = windowClass.hIcon;
    return RegisterClassExW(&windowClass) != 0;
}


int gf_runGui(HINSTANCE instance) {
    platform::window::setDisplayLostHandler(lf_logDisplayLost);
    std::array<char16_t, kTitleCapacity> title{};
    // A zero length means there is no title, and without it there is no class name, so the start
    // stops here.
    if (LoadStringW(instance, kTitleStringId, title.data(), kTitleCapacity) == 0) {
        gf_writeLogPlain("Failed to load application title");
        return 0;
    }
    if (!gf_registerWindowClass(instance, title.data())) {
        gf_writeLogPlain("Failed to register window class");
        return 0;
    }
    if (!initInstance(instance, title.data())) {
        gf_writeLogPlain("initInstance failed");
        return 0;
    }
    lf_makeDataFolder();
    // This is posted before the loop starts, so the worker starts only once the loop dispatches
    // the message to gf_wndProc.
    PostMessageW(MainWindow::hwnd, kStartWorkerMessage, 0, 0);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The loop ended on WM_QUIT, whose wParam carries the exit code.
    return static_cast<int>(message.wParam);
}

bool initInstance(HINSTANCE instance, LPCWSTR title) {
    if (!lf_waitUntilReady()) {
        return false;
    }
    gf_readWindowPosition();
    // WS_CAPTION with WS_SYSMENU gives a fixed-size window with no resize border. The position
    // comes from gf_readWindowPosition just above.
    MainWindow::hwnd = CreateWindowExW(0, title, title, WS_CAPTION | WS_SYSMENU, MainWindow::MAIN_WINDOW_X.value,
                                       MainWindow::MAIN_WINDOW_Y.value, kWindowWidthPx, kWindowHeightPx, nullptr,
                                       nullptr, instance, nullptr);
    if (MainWindow::hwnd == nullptr) {
        return false;
    }
    ShowWindow(MainWindow::hwnd, SW_SHOW);
    // The result of the first paint decides success.
    return UpdateWindow(MainWindow::hwnd) != 0;
}
