/*
 * Empties folders, counts their entries, lists their XML files and wraps single filesystem
 * operations. gf_cleanFolder turns any failure into qrx::UserErrorException with one fixed code.
 * gf_pathExists, gf_removeFile and gf_createFolders use the error-code overloads and rethrow as
 * filesystem_error naming the failed operation. Counting and listing return zero or an empty list
 * for a path that is not a folder, including one whose check fails.
 */
#include "core/folders.h"

#include <iterator>

#include "core/exceptions.h"
#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "platform/os/path_text.h"

namespace {

constexpr int kFilesystemErrorCode = 5;

// Room for the stand files of a large add-on collection at once.
constexpr std::size_t kXmlFilesReserved = 512;

bool lf_isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

void gf_cleanFolder(const std::filesystem::path& folder) {
    gf_writeLogPlain(fmtlib::format("Cleaning folder: {}", platform::utf8FromPath(folder)));
    try {
        // The throwing overload returns false for a missing path, so cleaning nothing is quiet;
        // only a path that cannot be queried throws.
        if (!std::filesystem::is_directory(folder)) {
            return;
        }
        // Listed first, so that removing does not disturb the iteration.
        const std::vector<std::filesystem::directory_entry> entries{std::filesystem::directory_iterator(folder), {}};
        for (const auto& entry : entries) {
            std::filesystem::remove_all(entry.path());
        }
    } catch (const std::filesystem::filesystem_error& error) {
        // Filesystem errors and every other std::exception become the same user error code; only
        // the message differs.
        throw qrx::UserErrorException(kFilesystemErrorCode, fmtlib::format("Filesystem error: {}", error.what()));
    } catch (const std::exception& error) {
        throw qrx::UserErrorException(kFilesystemErrorCode, error.what());
    }
}

std::size_t gf_countDirectoryEntries(const std::filesystem::path& folder) {
    if (!lf_isFolder(folder)) {
        return 0;
    }
    // lf_isFolder swallows errors of the check, but this constructor still throws when the folder
    // cannot be opened.
    const std::filesystem::directory_iterator entries(folder);
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

std::vector<std::filesystem::path> gf_listXmlFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!lf_isFolder(folder)) {
        return files;
    }
    files.reserve(kXmlFilesReserved);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Only regular files match, and is_regular_file follows links. The list keeps the
        // iterator's order, which is unsorted.
        if (entry.is_regular_file() && gf_equalsUpperCase(".XML", platform::utf8FromPath(entry.path().extension()))) {
            files.push_back(entry.path());
        }
    }
    return files;
}

bool gf_pathExists(const std::filesystem::path& path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        // A missing path is false without an error; only a failed query throws.
        throw std::filesystem::filesystem_error("exists", path, error);
    }
    return exists;
}

void gf_removeFile(const std::filesystem::path& path) {
    std::error_code error;
    // Removing a missing file sets no error, so it does not throw.
    std::filesystem::remove(path, error);
    if (error) {
        throw std::filesystem::filesystem_error("remove", path, error);
    }
}

void gf_createFolders(const std::filesystem::path& folder) {
    std::error_code error;
    // Folders that already exist are not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::filesystem::filesystem_error("create_directories", folder, error);
    }
}
