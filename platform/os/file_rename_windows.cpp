#include "platform/os/file_rename.h"

#include <windows.h>

#include <cerrno>

#include "platform/os/held_file_retry_windows.h"

namespace platform {

namespace {

// The error std::filesystem::rename of this toolchain gives for a failed
// MoveFileExW, so that callers and their messages see what they saw before.
std::error_code lf_renameError(DWORD error) {
    return {error == ERROR_ACCESS_DENIED ? EACCES : EIO, std::generic_category()};
}

}  // namespace

// The move that std::filesystem::rename of this toolchain makes for a file.
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    const DWORD error = retryWhileFileHeld([&] {
        return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    });
    if (error != ERROR_SUCCESS) {
        return lf_renameError(error);
    }
    return {};
}

}  // namespace platform
