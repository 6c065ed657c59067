/*
 * Averages, over parked aircraft's arrival slots, the time since arrival and publishes it to the
 * main window, repainting the statistics region only on a change.
 */
#include "traffic/stands/parked_fit.h"

#include "records/clock.h"
#include "records/week_slot.h"
#include "ui/status/main_window.h"
#include "ui/status/window_updates.h"

void gf_showAverageFit(std::atomic<float>& shown, const std::vector<std::uint64_t>& arrivalSlots) {
    const std::uint64_t now = currentWeekSlot.load();
    std::int64_t sumHalfHours = 0;
    for (const std::uint64_t arrival : arrivalSlots) {
        sumHalfHours += gf_halfHoursBetween(arrival, now);
    }
    const float averageHours =
        arrivalSlots.empty()
            ? 0.0F
            : static_cast<float>(static_cast<double>(sumHalfHours) / (2.0 * static_cast<double>(arrivalSlots.size())) + 0.5);
    // exchange stores the new value and returns the old one in a single step, so the repaint
    // follows only a real change.
    if (shown.exchange(averageHours) != averageHours) {
        gf_repaint(WindowRegion::Statistics);
    }
}
