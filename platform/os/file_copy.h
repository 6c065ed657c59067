#pragma once
// Copying a file over another. std::filesystem::copy_file with
// overwrite_existing cannot be used for this on Windows with this toolchain:
// its runtime tells files apart by inode, which Windows does not have, so it
// takes any existing target for the source itself and refuses ("File
// exists"). Windows copies with CopyFileW instead, and tries again for a
// short while when another program holds either file open for a moment
// (held_file_retry_windows.h).

#include <filesystem>
#include <system_error>

namespace platform {

// Copies `from` to `to`, replacing `to` when it exists; the error of the
// copy, empty when it succeeded. On Windows a copy that another program's
// hold on a file blocks is tried again for about 2 s before it fails.
std::error_code copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
