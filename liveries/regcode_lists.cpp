/*
 * Reads registration-code lists into RegcodeEntry vectors from two sources. One is the AIG list,
 * an XML file decrypted to a plain file that is removed once read. The other is the user's .txt
 * files in one folder, read line by line by RegcodeTxtFile. Each entry holds a title, its
 * registrations sorted without repeats, and a special flag. The readers log each bad title or line
 * and keep going, returning false at the end when anything was logged. readDontUseTitleLists runs
 * both readers and appends the titles of entries without registrations to the shared
 * dontUseTitles.
 */
#include "liveries/regcode_lists.h"

#include <pugixml.hpp>

#include <algorithm>

#include "core/data_decryption.h"
#include "core/data_paths.h"
#include "core/folders.h"
#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "core/text_files.h"
#include "liveries/liveries_state.h"
#include "platform/os/path_text.h"

namespace {

// Accepted registration lengths, both ends included: 3 to 12 characters.
constexpr std::size_t kMinRegcodeLength = 3;
constexpr std::size_t kMaxRegcodeLength = 12;
// Only a capacity hint for the lines of a file, not a limit on them.
constexpr std::size_t kExpectedLinesPerFile = 256;

// The fields of a my_regcodes line.
enum RegcodeLineField : std::size_t { kTitleField = 0, kRegcodesField = 1, kMarkerField = 2, kMaxFields = 3 };

std::vector<std::string> lf_sortedRegcodes(std::string_view list) {
    std::vector<std::string> regcodes = gf_splitComma(list);
    // Sorting puts equal pieces next to each other, so unique then drops the repeats: pieces B, A,
    // B end as A, B.
    std::sort(regcodes.begin(), regcodes.end());
    regcodes.erase(std::unique(regcodes.begin(), regcodes.end()), regcodes.end());
    return regcodes;
}

// A count of one gives "livery"; zero and every other count give "liveries".
std::string_view lf_liveryWord(std::size_t count) { return count == 1 ? "livery" : "liveries"; }

bool lf_validLength(const std::string& regcode) {
    return regcode.size() >= kMinRegcodeLength && regcode.size() <= kMaxRegcodeLength;
}

// Reads the lines of one user list; false when a line was logged as wrong.
class RegcodeTxtFile {
public:
    // The entries vector is borrowed, not owned; it must outlive this reader, which appends to it.
    RegcodeTxtFile(const std::filesystem::path& path, std::vector<RegcodeEntry>& entries)
        : file_{path, {}}, path_(platform::utf8FromPath(path)), entries_(entries) {}

    bool read() {
        for (const std::string& line : lines()) {
            if (!line.empty()) {
                readLine(line);
            }
        }
        return !error_;
    }

private:
    void logError(const std::string& text) {
        gf_writeLog(text);
        error_ = true;
    }

    // Splits a line at ';' into title, registrations and marker; a line of one field is a title
    // without registrations, a "don't use" entry. E.g. "T;ABC,DEFG;#" gives two registrations
    // marked special. "T;AB" drops AB as too short and logs it. "T;AB,CD" logs both and also logs
    // that no registration is left.
    void readLine(const std::string& line) {
        std::vector<std::string> fields = gf_splitString(line, ';');
        if (fields.size() > kMaxFields) {
            logError(fmtlib::format("{}: wrong format '{}'", path_, line));
            return;
        }
        if (fields.size() == 1) {
            if (!fields[kTitleField].empty()) {
                entries_.push_back({std::move(fields[kTitleField]), {}, false});
            }
            return;
        }
        // Sorted and without repeats before the length check, so single below counts distinct
        // registrations: "ABC,ABC" is single.
        std::vector<std::string> regcodes = lf_sortedRegcodes(fields[kRegcodesField]);
        if (regcodes.empty()) {
            return;
        }
        // Taken before wrong lengths are removed, so a line whose only registration is too short
        // gets just the length message, not "regs empty?".
        const bool single = regcodes.size() == 1;
        // Each wrong length is logged once and marks the file as failed, while the valid
        // registrations of the line stay.
        std::erase_if(regcodes, [this](const std::string& regcode) {
            if (lf_validLength(regcode)) {
                return false;
            }
            logError(fmtlib::format("wrong regcode length '{}' in {}", regcode, path_));
            return true;
        });
        if (regcodes.empty()) {
            if (!single) {
                logError(fmtlib::format("{} ; regs empty?", path_));
            }
            return;
        }
        // One registration is always special; several only with the marker.
        const bool special = single || (fields.size() > kMarkerField && fields[kMarkerField] == "#");
        entries_.push_back({std::move(fields[kTitleField]), std::move(regcodes), special});
    }

    // The file's lines as UTF-8. Lists saved by an editor may begin with a
    // byte-order mark or be UTF-16; read as bytes, the first title would
    // carry the mark and never match its livery. A file of fewer than two
    // bytes has no detectable encoding and is read as it is.
    const std::vector<std::string>& lines() {
        const Charset charset = gf_detectCharset(file_.path);
        if (charset == Charset::noneFound) {
            return gf_readLines(file_, kExpectedLinesPerFile);
        }
        // Decoded lines go into file_.lines, which lives as long as this reader, so the returned
        // reference holds through the loop in read().
        file_.lines.reserve(kExpectedLinesPerFile);
        gf_readTextFileByCharset(charset, file_.path, file_.lines);
        return file_.lines;
    }

    // Holds the file's path and, for a decoded file, its lines.
    TextFileLines file_;
    std::string path_;  // as the messages write it
    std::vector<RegcodeEntry>& entries_;
    // Set by any logged problem; read() reports it only after every line has been handled.
    bool error_ = false;
};

// The titles of the "don't use" entries into dontUseTitles; their number.
std::size_t lf_appendDontUseTitles(const std::vector<RegcodeEntry>& entries) {
    std::size_t count = 0;
    for (const RegcodeEntry& entry : entries) {
        if (entry.regcodes.empty()) {
            dontUseTitles.push_back(entry.title);
            ++count;
        }
    }
    return count;
}

}  // namespace

bool readAigRegcodesXml(std::vector<RegcodeEntry>& entries) {
    const auto& path = dataPaths.regcodesXmlFile;
    pugi::xml_document document;
    // pugixml's load result tests false when the file can't be opened or parsed; nothing is added
    // then.
    if (!document.load_file(path.c_str())) {
        gf_writeLog(fmtlib::format("Failed to load {}", platform::utf8FromPath(path)));
        return false;
    }
    bool error = false;
    // Repeats are looked for only among the entries this call adds, not those already in the
    // vector.
    const std::size_t countBefore = entries.size();
    // Without an AIG-regcodes root, pugixml gives an empty node and the loop reads nothing.
    for (const pugi::xml_node livery : document.child("AIG-regcodes").children("livery")) {
        std::string title = livery.attribute("title").value();
        if (title.empty()) {
            continue;
        }
        // Only a repeat of the entry just made is found.
        if (entries.size() > countBefore && entries.back().title == title) {
            gf_writeLog(fmtlib::format("SAME AS PREVIOUS title '{}'", title));
            error = true;
            continue;
        }
        // A missing special attribute reads as false.
        entries.push_back({std::move(title), lf_sortedRegcodes(livery.attribute("reg").value()),
                           livery.attribute("special").as_bool()});
    }
    gf_writeLogPlain(fmtlib::format("{} {} read from {}", entries.size(), lf_liveryWord(entries.size()),
                                    platform::utf8FromPath(path)));
    // False when a repeated title was found; the other entries stay added all the same.
    return !error;
}

bool readRegcodeTxtFolder(const std::filesystem::path& folder, std::vector<RegcodeEntry>& entries) {
    bool ok = true;
    try {
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            const std::filesystem::path& path = item.path();
            // Only regular files whose extension matches ".TXT" by gf_equalsUpperCase are read;
            // subfolders are not entered.
            if (!item.is_regular_file() || !gf_equalsUpperCase(".TXT", platform::utf8FromPath(path.extension()))) {
                continue;
            }
            gf_writeLogPlain(fmtlib::format("Processing regcodes file '{}'", platform::utf8FromPath(path)));
            // read() comes first, so every file is read even after an earlier one failed; with ok
            // first, && would skip the call.
            ok = RegcodeTxtFile(path, entries).read() && ok;
        }
    } catch (const std::filesystem::filesystem_error& error) {
        gf_writeLog(fmtlib::format("Error reading regcode files in {}, what: {}", platform::utf8FromPath(folder),
                                   error.what()));
        return false;
    }
    gf_writeLogPlain(fmtlib::format("{} {}", entries.size(), lf_liveryWord(entries.size())));
    return ok;
}

// No value when decryption fails; otherwise readAigRegcodesXml's result, where false means read
// with logged errors.
std::optional<bool> gf_readEncryptedAigRegcodes(std::vector<RegcodeEntry>& entries) {
    const auto& plain = dataPaths.regcodesXmlFile;
    if (!gf_streamDecrypt(dataPaths.regcodesEncFile, plain)) {
        return std::nullopt;
    }
    // The plain list lies on disk only while it is read.
    try {
        // The plain file is removed on a normal return and, through the catch, when reading
        // throws, before the exception goes on.
        const bool result = readAigRegcodesXml(entries);
        gf_removeFileIfExists(plain);
        return result;
    } catch (...) {
        gf_removeFileIfExists(plain);
        throw;
    }
}

void readDontUseTitleLists() {
    try {
        std::vector<RegcodeEntry> aigEntries;
        // The optional tests true whenever decryption worked, even if the read logged errors, so
        // those entries are still used.
        if (gf_readEncryptedAigRegcodes(aigEntries)) {
            const std::size_t count = lf_appendDontUseTitles(aigEntries);
            gf_writeLogPlain(fmtlib::format("{} don't use title{} read", count, gf_pluralSuffix(count)));
        }
        const auto& folder = dataPaths.myRegcodesFolder;
        // The folder is read only when it has entries; readRegcodeTxtFolder's result is not
        // checked, so titles from a partly wrong folder are still appended.
        if (gf_countDirectoryEntries(folder) > 0) {
            std::vector<RegcodeEntry> userEntries;
            readRegcodeTxtFolder(folder, userEntries);
            const std::size_t count = lf_appendDontUseTitles(userEntries);
            gf_writeLogPlain(fmtlib::format("{} don't use title{} read from files in {}", count, gf_pluralSuffix(count),
                                            platform::utf8FromPath(folder)));
        }
    } catch (const std::exception& error) {
        gf_writeLog(fmtlib::format("exception: {}", error.what()));
    }
}
