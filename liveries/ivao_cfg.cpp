/*
 * Reads aircraft.cfg files of the IVAO_MTL and ivao_x-csl packages into liveries.
 * searchIvaoLiveriesInFile takes the model from the file's path before opening it, then reads and
 * checks the lines and hands each section to lf_splitIvaoFltSimSections. An IvaoSectionReader,
 * built on SectionKeys, gives each line to its readers in a fixed order and then checks that the
 * texture folder exists and the title is usable. makeLivery takes the airline from the title, or
 * else from the registration code. Any failure yields an empty LiveryData, and the splitter drops
 * those.
 */
#include "liveries/ivao_cfg.h"

#include <algorithm>
#include <array>

#include "core/format.h"
#include "core/log.h"
#include "core/strings.h"
#include "core/text_files.h"
#include "liveries/aircraft_database.h"
#include "liveries/cfg_line_readers.h"
#include "liveries/scan_reports.h"
#include "liveries/section_keys.h"
#include "platform/os/path_text.h"
#include "platform/os/windows_paths.h"

namespace {

// Folders of the models whose titles name them with a 'W' (winglets) after the model.
constexpr std::array<std::string_view, 5> kWingletModelFolders = {"IVAO_B738WLfa", "IVAO_B739WLfa", "IVAO_A320wCFM",
                                                                  "IVAO_A320wIAE", "IVAO_A319fIAEw"};

// Compared without regard to case and cut off the folder name to leave the aircraft name.
constexpr std::string_view kAircraftFolderPrefix = "IVAO_";

// ASCII letters, digits and '_' only, for aircraft folder names and the three-character airline
// code alike.
bool lf_isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The six characters isspace accepts in the C locale, checked without depending on locale or sign
// of char.
bool lf_isBlank(char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; }

// The aircraft's folder name after "IVAO_" when the path ends in
// <package>\SimObjects\Airplanes\IVAO_<name>\aircraft.cfg with some text
// before the package; Windows takes '\' and '/' alike and ignores case.
std::optional<std::string_view> lf_ivaoAircraftName(std::string_view path, std::string_view package) {
    // Filled from the back through reverse iterators, so tail[4] is the file name. Example:
    // "C:\x\IVAO_MTL\SimObjects\Airplanes\IVAO_B738\aircraft.cfg" gives {IVAO_MTL, SimObjects,
    // Airplanes, IVAO_B738, aircraft.cfg} and leaves rest "C:\x".
    std::array<std::string_view, 5> tail;  // the last five elements, in path order
    std::string_view rest = path;
    for (auto element = tail.rbegin(); element != tail.rend(); ++element) {
        const auto separator = rest.find_last_of("\\/");
        // Fewer than five separators: the path is too short for the layout.
        if (separator == std::string_view::npos) {
            return std::nullopt;
        }
        *element = rest.substr(separator + 1);
        rest = rest.substr(0, separator);
    }
    const std::string_view folder = tail[3];
    // std::min keeps substr from throwing on a folder shorter than the prefix; such a folder
    // yields an empty name and fails below.
    const std::string_view name = folder.substr(std::min(folder.size(), kAircraftFolderPrefix.size()));
    // An empty rest means nothing stood before the package, as with a path starting
    // "\IVAO_MTL\...", which is refused.
    if (rest.empty() || !platform::equalsIgnoringCase(tail[0], package) ||
        !platform::equalsIgnoringCase(tail[1], "SimObjects") || !platform::equalsIgnoringCase(tail[2], "Airplanes") ||
        !platform::equalsIgnoringCase(tail[4], "aircraft.cfg") ||
        !platform::equalsIgnoringCase(folder.substr(0, kAircraftFolderPrefix.size()), kAircraftFolderPrefix) ||
        name.empty() || !std::ranges::all_of(name, lf_isWordCharacter)) {
        return std::nullopt;
    }
    // The view points into the caller's path, so it must be used while that string lives.
    return name;
}

// Uses refused_, file_, title_, atcId_, header_, report and the take* readers of SectionKeys;
// texture_ is its own state.
class IvaoSectionReader : SectionKeys {
public:
    IvaoSectionReader(const CfgFile& file, CfgSection section) : SectionKeys(file, section) {}

    LiveryData read(CfgSection section);

private:
    bool takeTitle(std::string_view line);
    bool takeTexture(std::string_view line);
    LiveryData makeLivery();

    // Empty until the first texture line of the section is taken.
    std::string texture_;
};

bool IvaoSectionReader::takeTitle(std::string_view line) {
    // The callback gets the title before and after and writes to the log only when they differ.
    return SectionKeys::takeTitle(line, [](std::string_view before, std::string_view after) {
        if (before != after) {
            gf_writeLogPlain(fmtlib::format("removed spaces around title '{}' --> '{}'", before, after));
        }
    });
}

bool IvaoSectionReader::takeTexture(std::string_view line) {
    // Only the first texture line of a section counts; later ones are not taken.
    if (!texture_.empty()) {
        return false;
    }
    auto texture = lf_readTexture(line);
    if (!texture) {
        return false;
    }
    texture_ = std::move(*texture);
    return true;
}

LiveryData IvaoSectionReader::read(CfgSection section) {
    for (const std::string& line : gf_withoutTrailingComments(section)) {
        (void)(takeTitle(line) || takeParkingTypes(line) || takeAtcId(line, false, " ") || takeTexture(line));
        // Checked after every line so a refused section ends at once with an empty livery.
        if (refused_) {
            return {};
        }
    }
    // The texture folder's name is matched without regard to case, as on Windows.
    std::error_code ignored;
    // The error_code overload does not throw; an unreadable folder counts as missing. The name is
    // "texture." plus the texture value, looked up beside the cfg file.
    if (!std::filesystem::is_directory(
            platform::windowsPath(platform::pathFromUtf8(file_.folder), "texture." + texture_), ignored)) {
        report(" does not exist");
        return {};
    }
    if (!titleUsable()) {
        return {};
    }
    return makeLivery();
}

LiveryData IvaoSectionReader::makeLivery() {
    // Winglet models are told by a folder name anywhere in the cfg file's folder path.
    const bool winglets = std::ranges::any_of(
        kWingletModelFolders, [this](std::string_view name) { return file_.folder.find(name) != std::string::npos; });
    std::string airline;
    // The title's code is used first; the registration code is consulted only when the title
    // carries none.
    if (auto fromTitle = gf_airlineFromIvaoTitle(title_, file_.model, winglets)) {
        airline = std::move(*fromTitle);
        if (!gf_isKnownAirline(airline)) {
            // An airline code read from the title but not known drops the livery after recording
            // the line, without trying the registration code.
            lf_addInvalidAirlineLine(airline, file_.path, header_);
            return {};
        }
        if (airline == "ZZZ") {
            // Liveries of airline "ZZZ" are stored without an ATC id.
            atcId_.clear();
        }
    } else if (atcId_.empty()) {
        report(" misses airlinecode in title: " + title_ + ", and no regcode");
        return {};
    } else if (const auto record = gf_lookupRegcode(atcId_)) {
        airline = record->airline;
    } else {
        report(" misses airlinecode in title: " + title_ + ", and regcode unknown " + atcId_);
        return {};
    }
    LiveryData livery = makeLiveryData(file_.folderOrdinal, std::move(airline), file_.model, true, title_, atcId_);
    // An empty title is reported as already existing, yet the livery is returned and, its airline
    // being set, kept by the splitter.
    if (livery.title.empty()) {
        report(" title already exists: " + title_);
    }
    return livery;
}

}  // namespace

// Example: title "B738W KLM Royal", model "b738", winglets true: the model matches ignoring case,
// 'W' at 4 is passed, the blank is skipped, and "KLM" is returned. Without the 'W' the winglet
// form gives nullopt.
std::optional<std::string> gf_airlineFromIvaoTitle(std::string_view title, std::string_view model, bool winglets) {
    if (!platform::equalsIgnoringCase(title.substr(0, model.size()), model)) {
        return std::nullopt;
    }
    std::size_t pos = model.size();
    if (winglets) {
        // The size check keeps title[pos] in range when the title is just the model.
        if (pos == title.size() || toUpperChar(title[pos]) != 'W') {
            return std::nullopt;
        }
        ++pos;
    }
    while (pos < title.size() && lf_isBlank(title[pos])) {
        ++pos;
    }
    constexpr std::size_t kCodeLength = 3;
    // substr is safe: pos never exceeds title.size(), and a short remainder gives fewer than three
    // characters.
    const std::string_view code = title.substr(pos, kCodeLength);
    // The rest may be anything but a line end.
    if (code.size() < kCodeLength || !std::ranges::all_of(code, lf_isWordCharacter) ||
        title.substr(pos + kCodeLength).find_first_of("\r\n") != std::string_view::npos) {
        // Here pos + 3 is within the title because the code had three characters.
        return std::nullopt;
    }
    return std::string(code);
}

std::string lf_ivaoModelFromPath(const std::string& path) {
    // Example: folder IVAO_B738WLfa gives name "B738WLfa" and model candidate "B738", which
    // checkModelCode then checks.
    constexpr std::size_t kModelLength = 4;
    // IVAO_MTL is tried first; a path fitting neither layout is logged as an invalid model and
    // yields "".
    for (const std::string_view package : {"IVAO_MTL", "ivao_x-csl"}) {
        if (const auto name = lf_ivaoAircraftName(path, package)) {
            return checkModelCode(std::string(name->substr(0, kModelLength)), path);
        }
    }
    lf_addInvalidModelLine("  ", path);
    return {};
}

std::list<LiveryData> lf_splitIvaoFltSimSections(const CfgFile& file, const std::vector<std::string>& lines) {
    std::list<LiveryData> liveries;
    gf_forEachFltSimSection(
        lines, [](std::string_view line) { return line.find('[') != std::string_view::npos; },
        [&](CfgSection section) {
            LiveryData livery = readIvaoFltSimSection(file, section);
            // An empty airline marks a section that was refused or failed a check.
            if (!livery.airline.empty()) {
                liveries.push_back(std::move(livery));
            }
        });
    return liveries;
}

LiveryData readIvaoFltSimSection(const CfgFile& file, CfgSection section) {
    return IvaoSectionReader(file, section).read(section);
}

std::list<LiveryData> searchIvaoLiveriesInFile(std::int32_t folderOrdinal, const std::filesystem::path& path) {
    // Any std::exception ends only this file with no liveries, so one bad file never reaches the
    // other scan tasks.
    try {
        CfgFile file = gf_describeCfgFile(folderOrdinal, path);
        // The model comes from the path before the file is read, so files outside the known layout
        // are never opened.
        file.model = lf_ivaoModelFromPath(file.path);
        if (file.model.empty()) {
            return {};
        }
        const CfgLines cfg = gf_readCfgLines(path);
        const std::vector<std::string>& lines = cfg.lines;
        if (cfg.content.charset == Charset::noneFound) {
            gf_writeLog(fmtlib::format("No character set found for {}", file.path));
            return {};
        }
        // Files whose lines were not read or whose fltsim numbering fails the check give no
        // liveries.
        if (!cfg.content.linesRead || !lf_checkFltSimNumbers(lines, file.path)) {
            return {};
        }
        return lf_splitIvaoFltSimSections(file, lines);
    } catch (const std::exception&) {
        return {};
    }
}
