#include "core/log.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/calendar.h"
#include "core/core_state.h"
#include "core/format.h"
#include "core/log_line_limits.h"
#include "core/run_flags.h"
#include "core/version.h"
#include "platform/os/file_copy.h"
#include "platform/os/path_text.h"

namespace {

// logStream and logMutex. Built on first use and never destroyed, so a
// writer works from a global constructor in any file, whatever the order of
// construction, and from a detached thread that still runs while the
// process exits (the file is flushed after every line, so nothing is lost).
// When a line was last written, and how often it was held back since.
struct LineRepeat {
    std::chrono::steady_clock::time_point written;
    std::uint64_t heldBack = 0;
};

struct LogSink {
    // Its place in the lock order: docs/locks.md.
    std::mutex mutex;        // guards the rest; innermost lock: message line, then log
    std::ofstream stream;    // Log.txt; closed until gf_openLogFile
    std::filesystem::path path;  // Log.txt's full path, from gf_openLogFile
    std::uintmax_t size = 0;  // bytes in Log.txt
    // The bytes at its head that a cut at the cap keeps: the header and the
    // lines up to the start-up mark, at most a quarter of the cap; fixed
    // once startUpEnded.
    std::uintmax_t startUpBytes = 0;
    bool startUpEnded = false;  // by gf_markLogStartUpEnd or the first cut
    std::unordered_map<std::string, LineRepeat> repeats;  // lines written within the last second or so
    std::chrono::steady_clock::time_point forgotten;  // when old lines were last forgotten
    LogLineLimits limits;  // the limited lines of this second
    // A limited line was left out and its count is still to be written. Read
    // without the mutex by gf_writeLogLeftOutCounts, which the readers call
    // for every datagram.
    std::atomic<bool> leftOutPending{false};
    LogClock now = nullptr;
    std::uintmax_t capBytes = kLogSizeCapBytes;
};

LogSink& lf_sink() {
    static auto* sink = new LogSink;
    return *sink;
}

constexpr std::string_view kLogPath = "Log.txt";
constexpr std::string_view kLogPrefix = "===> ";
constexpr std::string_view kIndent = "          ";
// Lines remembered at most; when they are full, those not written within
// the last second are forgotten (their held-back counts written first), at
// most once a second.
constexpr std::size_t kRememberedLines = 1024;

std::chrono::steady_clock::time_point lf_now(const LogSink& sink) {
    return sink.now != nullptr ? sink.now() : std::chrono::steady_clock::now();
}

std::string lf_headerLine() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return fmtlib::format("{} (utc) {} version {} for {}", gf_formatTime(now), "Vantrel",
                          gf_formatVersion(programVersion), "MSFS 2020/2024");
}

// Opens Log.txt afresh (truncated) and writes its header. Under the mutex.
void lf_openUnlocked(LogSink& sink, const std::filesystem::path& path) {
    if (sink.stream.is_open()) {
        sink.stream.close();
    }
    sink.stream.clear();
    sink.stream.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    sink.size = 0;
    if (!sink.stream.is_open()) {
        throw std::runtime_error("Failed to write file " + platform::utf8FromPath(path));
    }
    const std::string header = lf_headerLine();
    sink.stream << header << '\n';
    sink.stream.flush();
    sink.size = header.size() + 1;
    sink.startUpBytes = sink.size;
    sink.startUpEnded = false;
}

// Writes one line, whole, and flushes it. The start-up section grows with
// it while it is open and within its bound.
void lf_appendUnlocked(LogSink& sink, std::string_view text) {
    sink.stream << text << '\n';
    sink.stream.flush();
    sink.size += text.size() + 1;
    if (!sink.startUpEnded && sink.size <= sink.capBytes / 4) {
        sink.startUpBytes = sink.size;
    }
}

// At the size cap, Log.txt is cut back to its start-up section rather than
// rotated: the earlier starts' logs and the beginning of this one, which a
// user sends when asking for help, stay. Cutting a file's end is one step of
// the file system, so the start-up section is never half there. A Log.txt
// that cannot be cut or opened again leaves the writers silent rather than
// growing past the cap.
void lf_cutAtCapUnlocked(LogSink& sink) {
    const std::uintmax_t leftOutBytes = sink.size - sink.startUpBytes;
    sink.stream.close();
    std::error_code error;
    std::filesystem::resize_file(sink.path, sink.startUpBytes, error);
    if (error) {
        return;
    }
    sink.stream.clear();
    sink.stream.open(sink.path, std::ios::out | std::ios::app | std::ios::binary);
    if (!sink.stream.is_open()) {
        return;
    }
    sink.size = sink.startUpBytes;
    sink.startUpEnded = true;
    lf_appendUnlocked(sink, fmtlib::format("{}Log.txt reached its cap of {} bytes: the {} bytes logged after its "
                                           "start-up were left out",
                                           kLogPrefix, sink.capBytes, leftOutBytes));
}

void lf_writeUnlocked(LogSink& sink, std::string_view line, std::uint64_t heldBack) {
    std::string text{line};
    if (heldBack != 0) {
        text += fmtlib::format(" [{} more held back]", heldBack);
    }
    if (sink.size + text.size() + 1 > sink.capBytes) {
        lf_cutAtCapUnlocked(sink);
    }
    if (!sink.stream.is_open()) {
        return;
    }
    lf_appendUnlocked(sink, text);
}

// The count lines of the limited lines left out in a second that has ended.
void lf_writeLeftOutCountsUnlocked(LogSink& sink, std::chrono::steady_clock::time_point now) {
    const std::vector<std::string> countLines = sink.limits.endSecondIfOver(now);
    if (countLines.empty()) {
        return;
    }
    sink.leftOutPending = false;
    for (const std::string& countLine : countLines) {
        lf_writeUnlocked(sink, std::string{kLogPrefix} + countLine, 0);
    }
}

// Forgets the lines last written a second or more ago, writing the counts
// of those held back since.
void lf_forgetOldLines(LogSink& sink, std::chrono::steady_clock::time_point now) {
    for (auto entry = sink.repeats.begin(); entry != sink.repeats.end();) {
        if (now - entry->second.written < kLogRepeatPeriod) {
            ++entry;
            continue;
        }
        if (entry->second.heldBack != 0) {
            lf_writeUnlocked(sink, entry->first, entry->second.heldBack);
        }
        entry = sink.repeats.erase(entry);
    }
}

// Writes the line unless it repeats one written within the last second.
void lf_writeRememberedUnlocked(LogSink& sink, std::string line, std::chrono::steady_clock::time_point now) {
    if (const auto found = sink.repeats.find(line); found != sink.repeats.end()) {
        LineRepeat& repeat = found->second;
        if (now - repeat.written < kLogRepeatPeriod) {
            ++repeat.heldBack;
            return;
        }
        repeat.written = now;
        lf_writeUnlocked(sink, line, std::exchange(repeat.heldBack, 0));
        return;
    }
    if (sink.repeats.size() >= kRememberedLines && now - sink.forgotten >= kLogRepeatPeriod) {
        lf_forgetOldLines(sink, now);
        sink.forgotten = now;
    }
    lf_writeUnlocked(sink, line, 0);
    // A flood of ever different lines is written as it comes, unremembered.
    if (sink.repeats.size() < kRememberedLines) {
        sink.repeats.emplace(std::move(line), LineRepeat{now, 0});
    }
}

// Under the log mutex, while Log.txt is open: the counts of a second of
// limited lines that has ended, then what `write` writes.
template <typename Write>
void lf_writeLocked(Write&& write) {
    LogSink& sink = lf_sink();
    const std::lock_guard lock(sink.mutex);
    if (!sink.stream.is_open()) {
        return;
    }
    const auto now = lf_now(sink);
    lf_writeLeftOutCountsUnlocked(sink, now);
    write(sink, now);
}

void lf_writeLine(std::string_view prefix, std::string_view text) {
    lf_writeLocked([&](LogSink& sink, std::chrono::steady_clock::time_point now) {
        std::string line{prefix};
        line += text;
        lf_writeRememberedUnlocked(sink, std::move(line), now);
    });
}

bool lf_runClosing() { return runStopRequested || userCloseRequested; }

void lf_copyIfExists(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::filesystem::exists(from)) {
        if (const std::error_code error = platform::copyFileReplacing(from, to)) {
            throw std::filesystem::filesystem_error("cannot copy file", from, to, error);
        }
    }
}


}  // namespace

void gf_rotateLogFiles(const std::filesystem::path& path) {
    const std::string text = platform::utf8FromPath(path);
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) {
        return;
    }
    const std::filesystem::path firstBackup = platform::pathFromUtf8(text.substr(0, dot) + "0" + text.substr(dot));
    const std::filesystem::path secondBackup = platform::pathFromUtf8(text.substr(0, dot) + "00" + text.substr(dot));
    lf_copyIfExists(firstBackup, secondBackup);
    lf_copyIfExists(path, firstBackup);
}

void gf_openLogFile() {
    const std::filesystem::path path{kLogPath};
    gf_rotateLogFiles(path);
    LogSink& sink = lf_sink();
    const std::lock_guard lock(sink.mutex);
    sink.repeats.clear();
    sink.forgotten = {};
    sink.limits.clear();
    sink.leftOutPending = false;
    // A cut at the cap finds Log.txt whatever the working folder is then.
    sink.path = std::filesystem::absolute(path);
    lf_openUnlocked(sink, path);
}

void gf_setLogClock(LogClock now) {
    LogSink& sink = lf_sink();
    const std::lock_guard lock(sink.mutex);
    sink.now = now;
}

void gf_setLogSizeCap(std::uintmax_t capBytes) {
    LogSink& sink = lf_sink();
    const std::lock_guard lock(sink.mutex);
    sink.capBytes = capBytes != 0 ? capBytes : kLogSizeCapBytes;
}

void gf_markLogStartUpEnd() {
    LogSink& sink = lf_sink();
    const std::lock_guard lock(sink.mutex);
    sink.startUpEnded = true;
}

void gf_writeLogLeftOutCounts() {
    if (lf_sink().leftOutPending) {
        lf_writeLocked([](LogSink& /*sink*/, std::chrono::steady_clock::time_point /*now*/) {});
    }
}

void gf_writeLimitedLogLine(LimitedLogStyle style, fmtlib::string_view pattern, fmtlib::format_args args) {
    if (style == LimitedLogStyle::PlainWhileRunning && lf_runClosing()) {
        return;
    }
    const std::string_view prefix = style == LimitedLogStyle::Prefixed ? kLogPrefix : std::string_view{};
    lf_writeLocked([&](LogSink& sink, std::chrono::steady_clock::time_point now) {
        std::optional<std::string> line = sink.limits.admit({pattern.data(), pattern.size()}, now, [&] {
            std::string made{prefix};
            fmtlib::vformat_to(std::back_inserter(made), pattern, args);
            return made;
        });
        if (line) {
            lf_writeRememberedUnlocked(sink, std::move(*line), now);
        } else {
            sink.leftOutPending = true;
        }
    });
}

void gf_writeLog(std::string_view text) { lf_writeLine(kLogPrefix, text); }

void gf_writeLogPlain(std::string_view text) { lf_writeLine({}, text); }

void gf_writeLogIndented(std::string_view text) { lf_writeLine(kIndent, text); }

void gf_writeLogIfRunning(std::string_view text) {
    if (lf_runClosing()) {
        return;
    }
    lf_writeLine({}, text);
}
