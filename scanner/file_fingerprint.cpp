/*
 * Hashes bytes with libsodium's generic hash through Fingerprinter and returns the digest as hex.
 * A file is fed in 64 KB pieces and a text in one piece, so a file and the identical text give the
 * same fingerprint.
 */
#include "scanner/file_fingerprint.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <gsl/gsl>
#include <stdexcept>

namespace {

// Read in pieces: a stand file of a large airport holds a few hundred KB.
constexpr std::size_t kReadChunkBytes = 64 * 1024;

// The hash of bytes given piece by piece, in hex.
class Fingerprinter {
public:
    Fingerprinter() {
        // Every instance initialises libsodium; a negative result means failure, while repeated
        // calls after the first succeed.
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium could not be initialised");
        }
        // No key is used and the default digest length is chosen, so the result depends on the
        // bytes alone.
        crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES);
    }

    void add(std::string_view bytes) {
        crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  gsl::narrow<unsigned long long>(bytes.size()));
    }

    std::string finish() {
        std::array<unsigned char, crypto_generichash_BYTES> hash{};
        crypto_generichash_final(&state_, hash.data(), hash.size());
        std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
        sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
        // The hex buffer has room for the terminating NUL that sodium_bin2hex writes, and the
        // string is built up to it.
        return hex.data();
    }

private:
    crypto_generichash_state state_{};
};

}  // namespace

std::string gf_fileFingerprint(const std::filesystem::path& path) {
    Fingerprinter fingerprint;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::array<char, kReadChunkBytes> chunk{};
    // The last read sets eof but still adds its partial piece through gcount, so a 150 KB file is
    // added as 64, 64 and 22 KB.
    while (file) {
        file.read(chunk.data(), gsl::narrow<std::streamsize>(chunk.size()));
        fingerprint.add({chunk.data(), gsl::narrow<std::size_t>(file.gcount())});
    }
    // eof and fail are expected after the last read; only bad marks a read error.
    if (file.bad()) {
        return {};
    }
    return fingerprint.finish();
}

std::string gf_textFingerprint(std::string_view text) {
    Fingerprinter fingerprint;
    fingerprint.add(text);
    return fingerprint.finish();
}
