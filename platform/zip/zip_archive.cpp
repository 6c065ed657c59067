/*
 * Opens a ZIP archive read-only through libzip and reads its entry names and the whole content of
 * one entry chosen by index. The constructor throws when the open fails, so a constructed archive
 * holds an open handle, which the Closer discards without writing anything back. readEntry reads
 * an entry in 64 KiB pieces until libzip reports its end, closing the entry on every way out. Each
 * failure becomes a std::runtime_error that names the archive or the entry.
 */
#include "platform/zip/zip_archive.h"

#include <zip.h>

#include <array>
#include <stdexcept>

#include "platform/os/path_text.h"

namespace platform::zip {

namespace {

// Turns the code that zip_open filled in into libzip's message; the text is copied into the string
// before zip_error_fini releases the error.
std::string lf_openErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Closes the entry when the read ends, also by an exception.
struct EntryCloser {
    void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

}  // namespace

void ZipArchive::Closer::operator()(struct ::zip* archive) const noexcept {
    // Read-only: nothing to write back.
    zip_discard(archive);
}

ZipArchive::ZipArchive(const std::filesystem::path& path) {
    int code = ZIP_ER_OK;
    // libzip takes the name as UTF-8 and opens it on Windows by its UTF-16 form.
    const std::string name = platform::utf8FromPath(path);
    archive_.reset(zip_open(name.c_str(), ZIP_RDONLY, &code));
    if (!archive_) {
        throw std::runtime_error(name + ": " + lf_openErrorText(code));
    }
}

std::vector<std::string> ZipArchive::entryNames() const {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    std::vector<std::string> names;
    // A negative count, libzip's error return, reserves nothing and keeps the loop below from
    // running, so the list is then empty.
    names.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        // A name libzip cannot give becomes an empty string, so index i of the list still matches
        // entry i.
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

std::string ZipArchive::readEntry(std::size_t index) const {
    const char* storedName = zip_get_name(archive_.get(), index, ZIP_FL_ENC_GUESS);
    // An entry without a name is called by its index in messages, e.g. "entry 3".
    const std::string name = storedName != nullptr ? storedName : "entry " + std::to_string(index);
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive_.get(), index, 0));
    if (!file) {
        throw std::runtime_error(name + ": " + zip_strerror(archive_.get()));
    }
    std::string content;
    std::array<char, 65536> buffer{};
    for (;;) {
        // zip_fread gives the bytes read, 0 at the end of the entry, or a negative value on error.
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0) {
            throw std::runtime_error(name + ": " + zip_file_strerror(file.get()));
        }
        if (count == 0) {
            return content;
        }
        content.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace platform::zip
