/*
 * Copies through CopyFileW with overwriting allowed, retried while a file is held, and turns a
 * failure into a system_category error.
 */
#include "platform/os/file_copy.h"

#include <windows.h>

#include "platform/os/held_file_retry_windows.h"

namespace platform {

std::error_code copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const DWORD error = retryWhileFileHeld([&] { return ::CopyFileW(from.c_str(), to.c_str(), FALSE); });
    if (error != ERROR_SUCCESS) {
        return {static_cast<int>(error), std::system_category()};
    }
    return {};
}

}  // namespace platform
