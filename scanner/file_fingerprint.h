#pragma once
// A fingerprint of a file's content: its BLAKE2b hash (libsodium's
// crypto_generichash, 32 bytes) in 64 lower-case hex digits. The add-on
// airport scan keeps it with each file it writes, to tell later whether the
// file still holds what the scan wrote.

#include <filesystem>
#include <string>
#include <string_view>

// The fingerprint of the file's bytes; empty when the file cannot be opened
// or read. Throws std::runtime_error "libsodium could not be initialised".
std::string gf_fileFingerprint(const std::filesystem::path& path);

// The fingerprint that a file holding exactly the text has. Throws as
// gf_fileFingerprint.
std::string gf_textFingerprint(std::string_view text);
