/*
 * File-system and environment helpers for tests, each undone when its object goes. TempFolder
 * creates a folder with a random name and removes it with its content. WorkingFolder switches the
 * working folder and switches it back. ScopedEnvironment sets or removes a variable and later
 * restores its earlier value or absence. Names go through lf_utf8Path as UTF-8, and writeBytes and
 * readBytes move bytes with no text conversion.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace test {

namespace {

// UTF-8 text as a path, as the program's path helpers make it; the
// end-to-end tests build this file without the program's code.
std::filesystem::path lf_utf8Path(std::string_view utf8) {
    // A char8_t view makes std::filesystem::path read the bytes as UTF-8; a plain char string
    // would be read in the native narrow encoding, which on Windows is the active code page.
    return {std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size())};
}

// The C runtime's environment: setenv/unsetenv on POSIX; on Windows
// _putenv_s, where an empty value removes the variable.
void lf_setVariable(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

void lf_removeVariable(const std::string& name) {
#ifdef _WIN32
    _putenv_s(name.c_str(), "");
#else
    ::unsetenv(name.c_str());
#endif
}

}  // namespace

TempFolder::TempFolder() : TempFolder("vantrel-test-Łódź 田中") {}

// Each name carries two numbers from random_device. create_directory returns false when the name
// already exists, and then another name is tried; after 100 tries it throws.
TempFolder::TempFolder(std::string_view nameStart) {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            base / lf_utf8Path(std::string(nameStart) + "-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

// The name goes through the same UTF-8 conversion as the folder name.
std::filesystem::path TempFolder::operator/(std::string_view name) const { return path_ / lf_utf8Path(name); }

// The error_code form keeps the destructor from throwing; whatever cannot be removed stays behind.
TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// previous_ is taken before the change; if switching throws, the constructor fails and there is
// nothing to restore.
WorkingFolder::WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

// The error_code form keeps the destructor from throwing.
WorkingFolder::~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // The old value is copied at once, because setting the variable below may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name_.c_str())) {
        previous_ = old;
    }
    if (value) {
        lf_setVariable(name_, *value);
    } else {
        lf_removeVariable(name_);
    }
}

// Puts back the earlier value, or removes the variable when it had none.
ScopedEnvironment::~ScopedEnvironment() {
    if (previous_) {
        lf_setVariable(name_, *previous_);
    } else {
        lf_removeVariable(name_);
    }
}

// += on a path adds to its last element with no separator, whereas / would start a new element.
std::filesystem::path withSuffix(std::filesystem::path path, std::string_view suffix) { return path += suffix; }

// Binary mode keeps the bytes as they are; a failed open or write leaves the stream failed, and
// that throws.
void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A missing file gives an empty string rather than an error, so files the peer has not written yet
// read as empty.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace test
