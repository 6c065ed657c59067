/*
 * Enforces the per-second limits on limited log lines. admit decides each line, charging its
 * kind's count and the shared byte budget. endSecondIfOver closes a second once kLimitPeriod has
 * passed since its start, turns the left-out counts into count lines and clears the state, so the
 * next admit opens a new second.
 */
#include "core/log_line_limits.h"

#include "core/format.h"
#include "core/strings.h"

namespace {

constexpr std::chrono::seconds kLimitPeriod{1};

}  // namespace

std::vector<std::string> LogLineLimits::endSecondIfOver(TimePoint now) {
    std::vector<std::string> countLines;
    // An empty kinds_ means no second is running, so there is nothing to end; with secondStart_ at
    // t and now at t + 0.9 s, the second stays open.
    if (kinds_.empty() || now - secondStart_ < kLimitPeriod) {
        return countLines;
    }
    for (const auto& [pattern, counts] : kinds_) {
        if (counts.leftOut != 0) {
            countLines.push_back(fmtlib::format("{} more line{} like \"{}\" left out", counts.leftOut,
                                                gf_pluralSuffix(static_cast<std::int64_t>(counts.leftOut)), pattern));
        }
    }
    clear();
    return countLines;
}

std::optional<std::string> LogLineLimits::admit(std::string_view pattern, TimePoint now,
                                                const std::function<std::string()>& makeLine) {
    if (kinds_.empty()) {
        secondStart_ = now;
    }
    auto kind = kinds_.find(pattern);
    if (kind == kinds_.end()) {
        kind = kinds_.emplace(pattern, KindCounts{}).first;
    }
    KindCounts& counts = kind->second;
    if (counts.written < kLimitedLinesPerSecond) {
        std::string line = makeLine();
        if (bytesWritten_ + line.size() + 1 <= kLimitedLogBytesPerSecond) {
            bytesWritten_ += line.size() + 1;
            ++counts.written;
            return line;
        }
    }
    ++counts.leftOut;
    return std::nullopt;
}

void LogLineLimits::clear() {
    kinds_.clear();
    bytesWritten_ = 0;
}
