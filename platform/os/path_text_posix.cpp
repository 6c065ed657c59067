/*
 * On POSIX a path already holds bytes, so each conversion passes the text through unchanged.
 */
#include "platform/os/path_text.h"

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.native(); }

std::string genericUtf8FromPath(const std::filesystem::path& path) { return path.generic_string(); }

}  // namespace platform
