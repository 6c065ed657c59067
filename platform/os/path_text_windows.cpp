/*
 * Converts UTF-8 text to Windows' UTF-16 paths and back with the replacing converters, so bad
 * input becomes U+FFFD.
 */
#include "platform/os/path_text.h"

#include "platform/os/unicode.h"

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    const std::u16string wide = utf8ToUtf16Replacing(utf8);
    // Each char16_t unit copies into a 16-bit wchar_t as is.
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    return utf16ToUtf8Replacing(std::u16string(wide.begin(), wide.end()));
}

std::string genericUtf8FromPath(const std::filesystem::path& path) {
    return utf8FromPath(std::filesystem::path(path.generic_wstring()));
}

}  // namespace platform
