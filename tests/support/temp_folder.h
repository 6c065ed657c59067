#pragma once
// Test helpers for files: fresh folders, the working folder, environment
// variables and raw file contents.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace test {

// A new empty folder below the system's temporary folder, removed with its
// content when the helper goes. Its name holds a blank and letters outside
// ASCII and outside any one code page ("Łódź 田中"), as users' folders do
// (a user name, a folder of their own): every test that works in it finds
// the program's paths kept whole.
class TempFolder {
public:
    TempFolder();
    // A folder whose name begins with these letters in place of the usual
    // ones: for a test of what ASCII names or names of one code page give.
    explicit TempFolder(std::string_view nameStart);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Makes the folder the working folder until the helper goes.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Sets (or, with nullopt, unsets) an environment variable until the helper goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// The path with an ASCII suffix appended to its last element ("x.xml" and
// ".new" give "x.xml.new"), whatever letters the path holds.
std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix);

void writeBytes(const std::filesystem::path& path, std::string_view bytes);
std::string readBytes(const std::filesystem::path& path);

}  // namespace test
