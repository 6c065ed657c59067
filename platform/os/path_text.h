#pragma once
// The one way between text and paths. Text in memory is UTF-8; a path holds
// the system's own form of a name: UTF-16 on Windows, bytes on Linux. Every
// text that becomes a path, and every path that becomes text (a log line, a
// setting, a name compared with another), passes through these two, so that
// a folder under "C:\Users\Łukasz" or "C:\MSFS Łódź 田中" keeps every letter.
// Anything else would not on Windows: the standard library reads a narrow
// string into a path in the ANSI code page, byte by byte, and files opened
// from narrow strings go through that code page too.
//
// Neither throws. As Windows converts without its strict flags, what cannot
// be converted becomes U+FFFD: a UTF-8 text with an invalid sequence gives a
// path that names no file, and a Windows name with an unpaired surrogate
// gives a text that shows where it is. On Linux both are the bytes as they
// are.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& path);

// The path's generic form ('/' between its elements on Windows too) as text.
std::string genericUtf8FromPath(const std::filesystem::path& path);

}  // namespace platform
