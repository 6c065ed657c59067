#pragma once
// Renaming a file over another: the last step of every whole-file replace
// (a file written under a temporary name beside its path, then renamed over
// it). On Windows another program that holds either file open for a moment
// without sharing its deletion (an antivirus scanner, a sync client such as
// OneDrive in Documents, a backup tool, an editor) makes the rename fail;
// there it is tried again for a short while (held_file_retry_windows.h).
// POSIX renames are not blocked by open files: elsewhere it is the plain
// rename.

#include <filesystem>
#include <system_error>

namespace platform {

// Renames `from` to `to`, replacing `to` when it exists; the error of the
// rename, empty when it succeeded. A failure on Windows is the error that
// std::filesystem::rename of this toolchain gives for it.
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
