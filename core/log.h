#pragma once
// Log.txt, the program's one log, in the working folder, with the logs of
// the two previous starts beside it (Log0.txt, Log00.txt). Every thread
// writes to it; each line is written whole and flushed at once, under the
// log mutex, which is the innermost lock of the program (a writer takes no
// other lock while it holds it). Until gf_openLogFile has opened the file,
// and when opening failed, lines are dropped silently. The writers may be
// called from any static initialiser and from detached threads until the
// process ends.
//
// A flood must neither hide the rest nor fill the disk nor push out what a
// user sends when asking for help:
// - a line written again within a second of its last writing is held back
//   and counted, the count going with the next writing of that line ("[{}
//   more held back]");
// - a line that outside input can cause at any rate (a datagram from the
//   network) is written through a limited writer: per second at most 3 lines
//   of its kind and 160 KiB of all such lines together
//   (core/log_line_limits.h); the count of those left out follows in one
//   line per kind once the second has ended ("===> {} more line{} like "{}"
//   left out"), written by the next log line or gf_writeLogLeftOutCounts;
// - when Log.txt reaches its size cap it is cut back to its start-up
//   section (from its header to gf_markLogStartUpEnd, at most a quarter of
//   the cap), one line says so ("===> Log.txt reached its cap of {} bytes:
//   the {} bytes logged after its start-up were left out"), and the writing
//   goes on. Log0.txt and Log00.txt are touched only by gf_openLogFile.
//   The cut is one step of the file system: a process killed meanwhile
//   leaves Log.txt whole up to the end of its start-up section at least.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/format.h"

// The size that Log.txt never passes: a line that would pass it is written
// after the cut.
inline constexpr std::uintmax_t kLogSizeCapBytes = 32U * 1024U * 1024U;
// A repeated line is written at most once per this time.
inline constexpr std::chrono::seconds kLogRepeatPeriod{1};

// Keeps the two previous logs, opens Log.txt (forgetting the lines held
// back and left out so far, and its start-up mark) and writes its header line
// "{time} (utc) Vantrel version {version} for MSFS 2020/2024". Throws
// std::runtime_error "Failed to write file Log.txt" when it cannot open it,
// and the file-system error when an old log cannot be copied.
void gf_openLogFile();

// Copies Log0.txt over Log00.txt and then the given log over Log0.txt, each
// when it exists (the backup names insert "0" and "00" before the path's last
// '.'; a path without '.' is left alone). On Windows a copy that another
// program's brief hold on a file blocks is tried again for about 2 s
// (platform::copyFileReplacing).
void gf_rotateLogFiles(const std::filesystem::path& path);

// "===> " and the text: the common log line of every subsystem.
void gf_writeLog(std::string_view text);
// The text as it is.
void gf_writeLogPlain(std::string_view text);
// Ten blanks and the text.
void gf_writeLogIndented(std::string_view text);
// The text as it is, but nothing while the run is closing (runStopRequested
// or userCloseRequested set).
void gf_writeLogIfRunning(std::string_view text);

// Writes the counts of the limited lines left out in a second that has
// ended by now. The readers call it each time they wake, at least once a
// second, so that a flood's last count is written when the flood stops.
void gf_writeLogLeftOutCounts();

// Marks the end of this start's start-up section, which a cut at the size
// cap keeps: the run calls it when its first run enters its main loop.
// Later calls, and calls after a cut, change nothing.
void gf_markLogStartUpEnd();

// The clock by which repeated lines are held back and limited lines
// counted: the steady clock, unless a test puts its own in place (nullptr
// restores the steady clock).
using LogClock = std::chrono::steady_clock::time_point (*)();
void gf_setLogClock(LogClock now);
// The size cap: kLogSizeCapBytes, unless a test puts a smaller one in place
// (0 restores kLogSizeCapBytes).
void gf_setLogSizeCap(std::uintmax_t capBytes);

// Behind the limited writers: the style of the writer that the line is
// like, the template and its arguments.
enum class LimitedLogStyle { Prefixed, Plain, PlainWhileRunning };
void gf_writeLimitedLogLine(LimitedLogStyle style, fmtlib::string_view pattern, fmtlib::format_args args);

// Like gf_writeLog, gf_writeLogPlain and gf_writeLogIfRunning, for a line
// that outside input can cause at any rate: the line is made from its
// template and arguments as fmtlib::format makes it, and only when the
// limits let it be written; the template names its kind.
template <typename... Args>
void gf_writeLogLimited(fmtlib::format_string<Args...> pattern, Args&&... args) {
    gf_writeLimitedLogLine(LimitedLogStyle::Prefixed, pattern, fmtlib::make_format_args(args...));
}

template <typename... Args>
void gf_writeLogPlainLimited(fmtlib::format_string<Args...> pattern, Args&&... args) {
    gf_writeLimitedLogLine(LimitedLogStyle::Plain, pattern, fmtlib::make_format_args(args...));
}

template <typename... Args>
void gf_writeLogIfRunningLimited(fmtlib::format_string<Args...> pattern, Args&&... args) {
    gf_writeLimitedLogLine(LimitedLogStyle::PlainWhileRunning, pattern, fmtlib::make_format_args(args...));
}
