#include "scanner/file_fingerprint.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <gsl/gsl>
#include <stdexcept>

namespace {

// Read in pieces: a stand file of a large airport holds a few hundred KB.
constexpr std::size_t kReadChunkBytes = 64 * 1024;

}  // namespace

std::string gf_fileFingerprint(const std::filesystem::path& path) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    std::array<char, kReadChunkBytes> chunk{};
    while (file) {
        file.read(chunk.data(), gsl::narrow<std::streamsize>(chunk.size()));
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                  gsl::narrow<unsigned long long>(file.gcount()));
    }
    if (file.bad()) {
        return {};
    }
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash_final(&state, hash.data(), hash.size());
    std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
}
