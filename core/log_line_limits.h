#pragma once
// The limits of the log lines that outside input can cause at any rate (the
// limited writers of core/log.h). Within one second, which begins with the
// first limited line after the last second ended, at most
// kLimitedLinesPerSecond lines of each kind are written, and all kinds
// together at most kLimitedLogBytesPerSecond bytes; the other lines are
// left out and counted per kind. A kind is known by its line's template.
// No lock of its own: the log's mutex guards it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lines of one kind written in a second.
inline constexpr std::uint32_t kLimitedLinesPerSecond = 3;
// Bytes of limited lines (line ends included) written in a second. The
// largest line quotes a datagram of 16383 bytes twice (the parser's message
// may quote it again), about 33 KB, so four of those fit. A flood of 40 s
// touches at most 41 seconds and so adds at most 41 x 160 KiB, 6.7 MB, and
// the count lines, one per kind and second.
inline constexpr std::size_t kLimitedLogBytesPerSecond = 160 * 1024;

class LogLineLimits {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // When the second has ended by now: its count lines, "{} more line{}
    // like "{}" left out" for each kind with lines left out (in the order of
    // the templates), and the limits begin anew. Nothing otherwise.
    std::vector<std::string> endSecondIfOver(TimePoint now);
    // A line of the kind at `now` (a second begins when none runs): the
    // line that makeLine makes, when one more of its kind may be written in
    // this second and it fits the bytes left (its line end counted), else
    // nothing, and it is counted left out. makeLine is called only when the
    // kind has room.
    std::optional<std::string> admit(std::string_view pattern, TimePoint now,
                                     const std::function<std::string()>& makeLine);
    // Forgets the second and its counts.
    void clear();

private:
    struct KindCounts {
        std::uint32_t written = 0;
        std::uint64_t leftOut = 0;
    };

    // The kinds met in this second, by template; empty while no second runs.
    std::map<std::string, KindCounts, std::less<>> kinds_;
    TimePoint secondStart_;
    std::size_t bytesWritten_ = 0;
};
