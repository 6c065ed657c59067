#include "platform/os/held_file_retry_windows.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

constexpr std::chrono::milliseconds kRetryWindow{2000};
constexpr std::chrono::milliseconds kPauseBetweenTries{50};

// What Windows answers while another program holds the file open: access
// denied for a target held without sharing its deletion, a sharing or lock
// violation for a source held so or a file held against writing.
bool lf_heldByAnotherProgram(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

}  // namespace

DWORD retryWhileFileHeld(const std::function<BOOL()>& attempt) {
    const auto deadline = std::chrono::steady_clock::now() + kRetryWindow;
    while (attempt() == 0) {
        const DWORD error = ::GetLastError();
        if (!lf_heldByAnotherProgram(error) || std::chrono::steady_clock::now() >= deadline) {
            return error;
        }
        std::this_thread::sleep_for(kPauseBetweenTries);
    }
    return ERROR_SUCCESS;
}

}  // namespace platform
