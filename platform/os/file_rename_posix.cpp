/*
 * Renames with std::filesystem::rename, which on POSIX already replaces an existing target.
 */
#include "platform/os/file_rename.h"

namespace platform {

std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
}

}  // namespace platform
