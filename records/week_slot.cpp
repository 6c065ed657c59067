/*
 * Computes times of week in the packed weekday and half-hour form: the slot now, a slot some half
 * hours back, the next slot, and the forward distance between two slots. Weekdays wrap from Sunday
 * (7) to Monday (1) and back, so each step across midnight also moves the weekday.
 */
#include "records/week_slot.h"

#include "core/calendar.h"

namespace {

constexpr std::int64_t kDayHalfHours = 48;
constexpr std::uint32_t kMonday = 1;
constexpr std::uint32_t kSunday = 7;

// The place of a time of week in its week, weekday x 48 + half hour.
constexpr std::int64_t lf_weekPlace(std::uint64_t timeOfWeek) {
    // E.g. Monday half hour 4 is 1 x 48 + 4 = 52; places run from 48 (Monday 0) to 383 (Sunday
    // 47).
    return std::int64_t{gf_weekdayOf(timeOfWeek)} * kDayHalfHours + gf_halfHourOf(timeOfWeek);
}

}  // namespace

std::uint64_t gf_timeOfWeekNow() {
    const auto [weekday, halfHour] = gf_currentWeekdayAndHalfHour();
    return gf_makeWeekSlot(static_cast<std::uint32_t>(weekday), static_cast<std::uint32_t>(halfHour));
}

std::uint64_t gf_weekSlotBack(std::uint64_t timeOfWeek, std::uint32_t halfHours) {
    std::uint32_t weekday = gf_weekdayOf(timeOfWeek);
    std::int64_t halfHour = std::int64_t{gf_halfHourOf(timeOfWeek)} - halfHours;
    // Each pass borrows one day, so a span longer than a day loops again: e.g. Monday half hour 2
    // back 5 gives -3, then 45 on Sunday.
    while (halfHour < 0) {
        halfHour += kDayHalfHours;
        weekday = weekday <= kMonday ? kSunday : weekday - 1;
    }
    return gf_makeWeekSlot(weekday, static_cast<std::uint32_t>(halfHour));
}

std::uint64_t gf_nextWeekSlot(std::uint64_t timeOfWeek) {
    std::uint32_t weekday = gf_weekdayOf(timeOfWeek);
    std::uint32_t halfHour = gf_halfHourOf(timeOfWeek) + 1;
    if (halfHour >= kDayHalfHours) {
        halfHour = 0;
        weekday = weekday >= kSunday ? kMonday : weekday + 1;
    }
    return gf_makeWeekSlot(weekday, halfHour);
}

std::int64_t gf_halfHoursBetween(std::uint64_t earlier, std::uint64_t later) {
    const std::int64_t difference = lf_weekPlace(later) - lf_weekPlace(earlier);
    // E.g. earlier Sunday 46 (7 x 48 + 46 = 382) and later Monday 4 (52): 52 - 382 = -330, plus
    // 336 gives 6; equal slots give 0.
    return difference < 0 ? difference + kHalfHoursPerWeek : difference;
}
