/*
 * Handles live aircraft that reach their stands and enforces the park limits on live and static
 * aircraft. An arrival parks the aircraft only within 2 m of its stand, records when it arrived,
 * learns stand attributes from it and then runs the max-park check. Counting, listing, average fit
 * and every removal work on the same set: records that are Active and Parked. Live aircraft are
 * removed longest parked first, judged by seconds since parkedSince. Static aircraft are removed
 * earliest arrival first, judged by half hours since their arrival slot round the week.
 */
#include "traffic/stands/live_parking.h"

#include <algorithm>
#include <gsl/gsl>

#include "airports/airports_state.h"
#include "airports/park_airports.h"
#include "airports/park_stands.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "records/clock.h"
#include "records/week_slot.h"
#include "traffic/aircraft_commands.h"
#include "traffic/aircraft_labels.h"
#include "traffic/removal.h"
#include "traffic/stand_lookup.h"
#include "traffic/stands/learned_updates.h"
#include "traffic/stands/parked_fit.h"
#include "traffic/stands/parked_time.h"
#include "traffic/stands/stand_fit.h"
#include "traffic/stands/stand_options.h"
#include "traffic/stream_geometry.h"
#include "traffic/traffic_state.h"
#include "ui/status/main_window.h"

namespace {

constexpr double kOnStandWithinNm = 0.0010799136069114472;  // 2 m
// Unconfirmed by reports, a parked aircraft stands no longer than this.
constexpr std::uint64_t kLongestParkedMinutes = 90;
// A Heavy aircraft may stand 180 minutes unconfirmed, twice the 90 minutes of the others.
constexpr std::uint64_t kLongestParkedHeavyMinutes = 180;
constexpr std::uint64_t kSecondsPerMinute = 60;

// The set that every count, list and removal below works on.
bool lf_isParkedActive(const LiveAc& aircraft) {
    return aircraft.simState == SimState::Active && aircraft.groundPhase == GroundPhase::Parked;
}

std::int64_t lf_countParkedActive() {
    return std::count_if(liveAircraft.begin(), liveAircraft.end(), lf_isParkedActive);
}

// The ids of the parked live aircraft, parked longest first.
std::vector<std::uint32_t> lf_longestParkedFirst() {
    // Each age is read once, before the sort, so the comparisons only compare stored numbers.
    struct Age {
        std::uint32_t aircraftId = 0;
        std::uint64_t secondsParked = 0;
    };
    std::vector<Age> ages;
    ages.reserve(liveAircraft.size());
    for (const LiveAc& aircraft : liveAircraft) {
        if (lf_isParkedActive(aircraft)) {
            ages.push_back({aircraft.identity.aircraftId, gf_secondsSince(aircraft.parkedSince)});
        }
    }
    // Descending and stable: ages 300, 1200 and 60 give the ids in the order 1200, 300, 60. Equal
    // ages keep their order in liveAircraft.
    std::stable_sort(ages.begin(), ages.end(),
                     [](const Age& a, const Age& b) { return a.secondsParked > b.secondsParked; });
    std::vector<std::uint32_t> ids;
    ids.reserve(ages.size());
    for (const Age& age : ages) {
        ids.push_back(age.aircraftId);
    }
    return ids;
}

// Serves both the live and the static records; a record that is not Active is left untouched, and
// the log line names the kind passed in.
template <class Record>
void lf_removeForMaxPark(Record& aircraft, const char* kind) {
    if (aircraft.simState != SimState::Active) {
        return;
    }
    if (LOG.value) {
        gf_writeLogPlain(fmtlib::format("{:8}: {} {} max park exceeded, removed", gf_standName(aircraft.standId),
                                        aircraft.identity.strings.callsign, kind));
    }
    removeAircraftFromSim(aircraft);
}

// The static aircraft that arrived earliest, round the week from now (the
// first of several that arrived in the same half hour).
void lf_removeEarliestStatic() {
    // Measured round the week from the current slot, so an arrival late in the previous week
    // counts as earlier than one this morning.
    const std::uint64_t now = currentWeekSlot.load();
    // A less-than on half hours since arrival makes max_element pick the largest distance, the
    // earliest arrival. Among equal distances it returns the first in parkedAircraft.
    const auto earliest = std::max_element(parkedAircraft.begin(), parkedAircraft.end(),
                                           [now](const ParkedAc& a, const ParkedAc& b) {
                                               return gf_halfHoursBetween(a.arrivalSlot, now) <
                                                      gf_halfHoursBetween(b.arrivalSlot, now);
                                           });
    // An empty static list leaves nothing to remove.
    if (earliest != parkedAircraft.end()) {
        lf_removeForMaxPark(*earliest, "static");
    }
}

}  // namespace

// Farther than kOnStandWithinNm from the stand coordinates, the aircraft goes back to Taxi and
// nothing else changes.
void lf_arriveAtStand(LiveAc& aircraft) {
    const GeoPosition stand{aircraft.standLatDeg, aircraft.standLonDeg};
    if (gf_greatCircleDistanceNm(gf_aircraftPosition(aircraft), stand) > kOnStandWithinNm) {
        gf_setGroundPhase(aircraft, GroundPhase::Taxi);
        return;
    }
    gf_setGroundPhase(aircraft, GroundPhase::Parked);
    // The week slot of arrival feeds the average fit and the learned stand option below.
    aircraft.arrivalSlot = currentWeekSlot.load();
    if (aircraft.towed && LOG.value) {
        gf_writeLogPlain(fmtlib::format("          towed aircraft {} parks", gf_describeAc(aircraft.identity)));
    }
    if (!aircraft.reports.empty()) {
        aircraft.reports.back().unmoved = true;
    }
    // The start of the age that lf_longestParkedFirst and gf_collectLiveParked measure.
    aircraft.parkedSince = gf_systemTicksNow();
    aircraft.lastStandDistanceNm = 0.0;
    aircraft.standMoveCount = 0;
    lf_learnCargoAttribute(aircraft);
    gf_setParkedState(aircraft);
    if (LOG.value) {
        gf_writeLogPlain(fmtlib::format("{:8}: {:8} arrived at stand", gf_standName(aircraft.standId),
                                        aircraft.identity.strings.callsign));
    }
    coupledCheckQueue.push_back(aircraft.identity.aircraftId);
    // A stand option is learned only for an aircraft with an airline whose cargo flag matches the
    // stand's kind. Its half-hour slot is stored only when lt_addStandOption returns true.
    if (!aircraft.identity.strings.airline.empty() && aircraft.identity.cargo == aircraft.cargoStand &&
        lt_addStandOption(aircraft.standId, aircraft, aircraft.arrivalSlot, false)) {
        gf_setStandOptionSlot(aircraft.identity.aircraftId, gf_halfHourOf(aircraft.arrivalSlot));
    }
    // No extra count: this aircraft is already among the parked active ones, since its phase was
    // just set to Parked.
    checkMaxPark(0);
}

std::int64_t gf_countLiveParked(bool withStatistics) {
    std::vector<std::uint64_t> arrivals;
    for (const LiveAc& aircraft : liveAircraft) {
        if (lf_isParkedActive(aircraft)) {
            arrivals.push_back(aircraft.arrivalSlot);
        }
    }
    // The arrival slots double as the input for the main window's average live fit.
    if (withStatistics) {
        gf_showAverageFit(MainWindow::averageFitLive, arrivals);
    }
    return static_cast<std::int64_t>(arrivals.size());
}

void gf_collectLiveParked() {
    liveParkedList.clear();
    for (LiveAc& aircraft : liveAircraft) {
        if (!lf_isParkedActive(aircraft)) {
            continue;
        }
        // A report-confirmed stand is listed with 0 minutes and never timed out.
        if (aircraft.standConfirmed) {
            liveParkedList.push_back({aircraft.identity.strings.callsign, aircraft.standId, 0});
            continue;
        }
        // Whole minutes by integer division, so 119 seconds count as 1 minute.
        const std::uint64_t minutes = gf_secondsSince(aircraft.parkedSince) / kSecondsPerMinute;
        const std::uint64_t longest =
            aircraft.identity.category == AircraftCategory::Heavy ? kLongestParkedHeavyMinutes : kLongestParkedMinutes;
        // Unless INITIAL_LOAD_ONLY is set, a Heavy aircraft at 181 minutes is removed and left out
        // of the list, while one at 180 stays.
        if (!INITIAL_LOAD_ONLY.value && minutes > longest) {
            removeAircraftFromSim(aircraft);
            continue;
        }
        // gsl::narrow throws if the minutes do not fit into 32 bits.
        liveParkedList.push_back({aircraft.identity.strings.callsign, aircraft.standId, gsl::narrow<std::int32_t>(minutes)});
    }
    // Ascending and stable: confirmed aircraft (0 minutes) come first, in liveAircraft order.
    std::stable_sort(liveParkedList.begin(), liveParkedList.end(),
                     [](const LiveParkedEntry& a, const LiveParkedEntry& b) { return a.minutesParked < b.minutesParked; });
}

// extra is added to the live parked count, for aircraft the caller counts beyond those already
// parked in liveAircraft.
void checkMaxPark(std::uint8_t extra) {
    const std::int64_t live = lf_countParkedActive() + extra;
    const std::int32_t wanted = MainWindow::maxParkCount;
    // A limit below 1 turns the whole check off, for both live and static aircraft.
    if (wanted < 1) {
        return;
    }
    // Each call removes at most one live aircraft, the one parked longest.
    if (!INITIAL_LOAD_ONLY.value && live > wanted) {
        const std::vector<std::uint32_t> longestFirst = lf_longestParkedFirst();
        if (!longestFirst.empty()) {
            lf_removeForMaxPark(*gf_findLiveAircraft(longestFirst.front()), "live");
        }
    }
    // Static records still in RemovingFromSim count toward the limit along with the Active ones.
    const auto staticParked = std::count_if(parkedAircraft.begin(), parkedAircraft.end(), [](const ParkedAc& parked) {
        return parked.simState == SimState::Active || parked.simState == SimState::RemovingFromSim;
    });
    // The limit covers static and live together: with a limit of 10, 4 live and 7 static give 11,
    // so the earliest static aircraft goes. Each call removes at most one static aircraft.
    if (staticParked + live > wanted) {
        lf_removeEarliestStatic();
    }
}

void gf_removeLiveParked(std::size_t count) {
    std::vector<std::uint32_t> longestFirst = lf_longestParkedFirst();
    // A count larger than the number parked removes them all. A count of 0 removes none.
    longestFirst.resize(std::min(count, longestFirst.size()));
    for (const std::uint32_t aircraftId : longestFirst) {
        LiveAc& aircraft = *gf_findLiveAircraft(aircraftId);
        if (LOG.value) {
            gf_writeLogPlain(fmtlib::format("live parked {} at {} removed", gf_describeAc(aircraft.identity),
                                            gf_standName(aircraft.standId)));
        }
        removeAircraftFromSim(aircraft);
    }
}

// The cargo attribute is cleared only when a Large or Heavy non-cargo aircraft parks on a stand
// marked cargo that it took as a cargo stand. Any other case, or an unknown stand id, leaves the
// stand as it is.
void lf_learnCargoAttribute(LiveAc& aircraft) {
    ParkPosition* stand = gf_findStandById(aircraft.standId);
    const AircraftCategory category = aircraft.identity.category;
    if (stand == nullptr || !stand->cargo || !aircraft.cargoStand || aircraft.identity.cargo ||
        (category != AircraftCategory::Large && category != AircraftCategory::Heavy)) {
        return;
    }
    stand->cargo = false;
    // Marks the stand as changed by learning, besides counting the update.
    stand->cargoChanged = true;
    gf_countLearnedUpdate();
    gf_writeLog(fmtlib::format("{} stand: {}, cargo attribute set to false, {} parked here", parkAirport.load().code,
                               stand->name, gf_describeAc(aircraft.identity)));
}
