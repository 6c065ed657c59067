/*
 * Resolves Windows-style path text against the real file system with ASCII-only case folding:
 * windowsPath walks the text element by element and, while every element so far exists, takes the
 * entry findIgnoringCase picks; staysInside refuses text that could leave its base;
 * folderOrderLess gives one order for both picking and listing.
 */
#include "platform/os/windows_paths.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "platform/os/path_text.h"

namespace platform {
namespace {

// Folds only ASCII a-z; UTF-8 letters such as 'é' and 'É' stay different.
char lf_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool lf_isSeparator(char c) { return c == '\\' || c == '/'; }

// symlink_status counts a dangling link as existing; an error counts as missing.
bool lf_exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// The root that the text begins with, and the text after it. Here a leading
// separator is the root "/". On Windows the system's own path knows the
// roots: a drive's ("C:\" or "C:/"), the working drive's ("\"), a share's
// ("\\server\share\"), and a drive alone ("C:"), which keeps the drive's
// working folder.
std::pair<std::filesystem::path, std::string_view> lf_splitRoot(std::string_view text) {
    // Windows' root_path finds the root; its UTF-8 length cuts it off the original text.
    if constexpr (std::filesystem::path::preferred_separator == '\\') {
        std::filesystem::path root = pathFromUtf8(text).root_path();
        const std::size_t length = utf8FromPath(root).size();
        return {std::move(root), text.substr(length)};
    } else if (!text.empty() && lf_isSeparator(text.front())) {
        return {std::filesystem::path("/"), text.substr(1)};
    }
    return {std::filesystem::path(), text};
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lf_upper(x) == lf_upper(y); });
}

// search finds an empty part at begin, which equals end only for an empty text, hence the last
// test.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return lf_upper(x) == lf_upper(y); }) != text.end() ||
           part.empty();
}

// Compares case-folded bytes as unsigned, then plain bytes for ties, so the order is total and
// "Abc" precedes "abc".
bool folderOrderLess(std::string_view a, std::string_view b) {
    const auto upperLess = [](char x, char y) {
        return static_cast<unsigned char>(lf_upper(x)) < static_cast<unsigned char>(lf_upper(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), upperLess)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), upperLess)) {
        return false;
    }
    return a < b;
}

// The exact name is tried first; otherwise the folderOrderLess-first match wins, e.g. "README"
// over "readme", or the missing exact path when none matches.
std::filesystem::path findIgnoringCase(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path exact = folder / pathFromUtf8(name);
    if (lf_exists(exact)) {
        return exact;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, error);
    std::string best;
    std::filesystem::path bestEntry;
    // Errors while listing end the scan quietly.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string candidate = utf8FromPath(entries->path().filename());
        if (equalsIgnoringCase(candidate, name) && (best.empty() || folderOrderLess(candidate, best))) {
            best = std::move(candidate);
            bestEntry = entries->path().filename();
        }
    }
    return best.empty() ? exact : folder / bestEntry;
}

std::filesystem::path windowsPath(std::string_view text) { return windowsPath({}, text); }

std::filesystem::path windowsPath(const std::filesystem::path& base, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto [root, rest] = lf_splitRoot(text);
    text = rest;
    // An absolute root such as "C:\" or "/" replaces base.
    std::filesystem::path path = base / root;
    bool found = true;  // every element so far exists, so the next one can be looked for
    while (!text.empty()) {
        const auto end = std::ranges::find_if(text, lf_isSeparator);
        const std::string_view element(text.begin(), end);
        // Drops the element and one separator; repeated separators leave empty elements, skipped
        // below.
        text.remove_prefix(element.size() + (end == text.end() ? 0 : 1));
        if (element.empty()) {
            continue;
        }
        // "." and ".." are always appended as written, and after a missing element so is
        // everything else, since nothing further can be listed.
        if (found && element != "." && element != "..") {
            path = findIgnoringCase(path, element);
            found = lf_exists(path);
        } else {
            path /= pathFromUtf8(element);
        }
    }
    return path;
}

// Only relative text without ':' whose ".." never climbs above its start: "a/../b" passes, "../a"
// and "a/../../b" fail.
bool staysInside(std::string_view text) {
    if (text.empty() || lf_isSeparator(text.front()) || text.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t depth = 0;
    while (!text.empty()) {
        const auto end = std::ranges::find_if(text, lf_isSeparator);
        const std::string_view element(text.begin(), end);
        text.remove_prefix(element.size() + (end == text.end() ? 0 : 1));
        if (element.empty() || element == ".") {
            continue;
        }
        // Other elements of only dots and spaces, such as "..." or " ", are refused.
        if (element.find_first_not_of(". ") != std::string_view::npos) {
            ++depth;
        } else if (element != ".." || depth == 0) {
            return false;
        } else {
            --depth;
        }
    }
    return true;
}

// Unlike findIgnoringCase, a folder that cannot be listed throws filesystem_error here.
std::vector<std::filesystem::directory_entry> sortedFolderEntries(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::filesystem::directory_entry>> named;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        named.emplace_back(utf8FromPath(entry.path().filename()), entry);
    }
    // Names are converted once, before sorting, rather than in each comparison.
    std::ranges::sort(named, [](const auto& a, const auto& b) { return folderOrderLess(a.first, b.first); });
    std::vector<std::filesystem::directory_entry> entries;
    entries.reserve(named.size());
    for (auto& [name, entry] : named) {
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace platform
