/*
 * Reads a BGL file as 4-byte words and walks its section table to the airport sections. For the
 * first subsection of each such section, it walks the records from the first one to the end of the
 * file. lf_processBGLfile opens the file, lf_walkSections picks the sections, lf_walkRecords steps
 * record by record, and lf_readAirportRecord hands airports with a usable ident to
 * processAirportRecord. That function links the airport and, where needed, generates its stand
 * file. Under MSFS 2024, an unrecognised-airport record hands the whole file to
 * handleUnrecognisedAirport and ends its walk.
 */
#include "scanner/bgl_scan.h"

#include <cstdint>
#include <fstream>

#include "core/format.h"
#include "core/log.h"
#include "core/package_folders.h"
#include "platform/os/path_text.h"
#include "scanner/airport_links.h"
#include "scanner/bgl_airport.h"
#include "scanner/generated_airport_file.h"
#include "scanner/package_publisher.h"
#include "scanner/scan_log.h"

namespace {

// Word positions: the section count in the file header, the flags and the subsection-table byte
// offset in a section entry, and the first record's byte offset in a subsection entry.
constexpr std::size_t kSectionCountWord = 5;
constexpr std::size_t kEntryFlagsWord = 1;
constexpr std::size_t kEntrySubsectionTableWord = 3;
constexpr std::size_t kSubsectionFirstRecordWord = 2;
// Sections with this flag have subsection entries of 20 bytes.
constexpr std::uint32_t kLongSubsectionEntries = 1U << 16;

// fileDone stops every remaining section as well, not just the current record walk.
enum class Walk { goOn, fileDone };

void lf_readAirportRecord(std::size_t record, const BglWords& words, const BglRecordHeader& header,
                          const std::string& bglPath) {
    // The decoder sets usable; only a usable ident reaches processAirportRecord.
    bool usable = false;
    const std::string ident = lf_decodeIdentifierOrRegionCode(bglWord(words, record + kAirportIdentWord), usable);
    if (usable) {
        processAirportRecord(record, words, header.sizeWords(), ident, bglPath);
    } else if (!ident.empty() && ident.find(' ') == std::string::npos) {
        // A real airport (a three-letter field, say) that no stand file can
        // name: the user sees why it gets no stands.
        addScanLogLine(fmtlib::format("Airport {} in {} skipped: only four-character idents get stand files", ident,
                                      bglPath));
    }
}

// The records from the word index on, to the end of the file.
Walk lf_walkRecords(std::size_t first, const BglWords& words, const std::string& bglPath, bool msfs2024) {
    // Each step advances by the record's own size in words, so one bad size can move the walk off
    // record boundaries.
    for (std::size_t record = first; record < words.size();) {
        const BglRecordHeader header = bglRecordHeader(words, record);
        if (header.is(BglRecordId::unrecognisedAirport) && msfs2024) {
            handleUnrecognisedAirport(bglPath);
            return Walk::fileDone;
        }
        if (header.is(BglRecordId::airport)) {
            lf_readAirportRecord(record, words, header, bglPath);
        }
        if (header.sizeWords() == 0) {
            break;  // a size below 4 bytes: no record, and no way on
        }
        record += header.sizeWords();
    }
    return Walk::goOn;
}

void lf_walkSections(const BglWords& words, const std::string& bglPath) {
    // Unless the header's second word holds the expected table offset and the file extends past
    // the header, nothing is read.
    if (bglWord(words, 1) != kBglSectionTableOffset || words.size() <= kBglHeaderWords) {
        return;
    }
    // Read once per file, so every record of the file is judged under the same simulator.
    const bool msfs2024 = gf_msfs2024Selected();
    const std::uint32_t sectionCount = words[kSectionCountWord];
    for (std::size_t section = 0; section < sectionCount; ++section) {
        // For example, section 2's entry starts at kBglHeaderWords + 2 × kBglSectionEntryWords.
        const std::size_t entry = kBglHeaderWords + kBglSectionEntryWords * section;
        if (entry >= words.size()) {
            return;  // this entry and all after it lie beyond the file
        }
        if (words[entry] != kBglAirportSectionType ||
            (bglWord(words, entry + kEntryFlagsWord) & kLongSubsectionEntries) != 0) {
            continue;
        }
        // Byte offsets are divided by 4 to get word indices, so byte offset 64 becomes word 16.
        // Only the first subsection entry is used.
        const std::size_t subsectionTable = bglWord(words, entry + kEntrySubsectionTableWord) / 4;
        const std::size_t first = bglWord(words, subsectionTable + kSubsectionFirstRecordWord) / 4;
        if (lf_walkRecords(first, words, bglPath, msfs2024) == Walk::fileDone) {
            return;
        }
    }
}

}  // namespace

// A file that cannot be opened is skipped silently. Any exception is logged with the path and
// rethrown to the caller.
void lf_processBGLfile(const std::filesystem::path& path) {
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return;
        }
        lf_walkSections(readFileWords(file), platform::utf8FromPath(path));
    } catch (...) {
        gf_writeLog(fmtlib::format("Exception in lf_processBGLfile: {}", platform::utf8FromPath(path)));
        throw;
    }
}

void processAirportRecord(std::size_t record, const BglWords& words, std::size_t recordWords,
                          const std::string& ident, const std::string& bglPath) {
    ScannedAirport airport;
    airport.icao = ident;
    std::uint32_t archivedCount = 0;
    // Linking comes first, because it fills the publisher and the archived stand count that the
    // checks below compare against.
    const bool linked = linkAirportToPackage(airport, archivedCount, bglPath);
    // Under MSFS 2024, a linked airport is served by the archive, so its stands are not read.
    if (linked && gf_msfs2024Selected()) {
        return;
    }
    readAirportStands(record, words, recordWords, airport);
    const std::size_t found = airport.stands.size();
    const bool simaddon = airport.publisher == kSimaddonPublisher;
    if (found > archivedCount && !simaddon) {
        addScanLogLine(
            fmtlib::format("{}{} has {} parkpos while archived one has {}", "===> ", airport.icao, found, archivedCount));
    }
    // A file is generated for an unlinked airport, or for a third-party one that has more stands
    // than the archive. For example, 52 stands found against 40 archived logs a line and generates
    // the file; 40 found links only.
    if (!linked || (found > archivedCount && !simaddon)) {
        generateAirportFile(airport);
    }
}
