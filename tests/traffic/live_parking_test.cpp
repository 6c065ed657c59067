// Live aircraft on their stands: the arrival when the reports have stopped,
// the parked-time limit, the limit on parked aircraft (live and static
// together) and the removal of the longest parked.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "airports/airports_state.h"
#include "airports/park_stands.h"
#include "core/settings.h"
#include "records/clock.h"
#include "records/week_slot.h"
#include "traffic/stands/live_parking.h"
#include "traffic/stands/parked_fit.h"
#include "traffic/stands/parked_time.h"
#include "traffic/support/stands.h"
#include "traffic/support/traffic_fixture.h"
#include "traffic/traffic_state.h"
#include "ui/status/main_window.h"

namespace {

using test::latMetresNorth;
using test::loadStands;
using test::TrafficTest;

// 600,000,000 ticks per minute is 10,000,000 per second, so one tick here is 100 ns.
constexpr std::uint64_t kTicksPerMinute = 600'000'000;

class LiveParking : public TrafficTest {
protected:
    // Each test starts with one stand, A1.
    LiveParking() { loadStands({{.name = "A1"}}); }
    // Resets the parked limit and the initial-load setting so neither carries into the next test.
    ~LiveParking() override {
        MainWindow::maxParkCount = 0;
        INITIAL_LOAD_ONLY.value = false;
    }

    // An active live aircraft parked on stand 1 for that long.
    static LiveAc& parkedFor(std::uint32_t id, std::uint64_t minutes, const std::string& type = "B738") {
        // The callsign is "C" followed by the decimal id.
        LiveAc& aircraft = makeAircraft({.id = id, .callsign = "C" + std::to_string(id), .type = type});
        aircraft.simState = SimState::Active;
        aircraft.objectId = id;
        aircraft.groundPhase = GroundPhase::Parked;
        aircraft.standId = 1;
        // Back-dates the parking time. For example, 91 minutes is 54,600,000,000 ticks before now.
        aircraft.parkedSince = gf_systemTicksNow() - minutes * kTicksPerMinute;
        return aircraft;
    }
    // Adds an active static parked aircraft on stand 1, arrived at the given weekday and half-hour
    // slot.
    static ParkedAc& staticArrivedAt(std::uint32_t id, std::uint32_t weekday, std::uint32_t halfHour) {
        AcIdentity identity = buildAcIdentity(test::makeStrings("KLM", "B738", "S" + std::to_string(id) + "*"));
        identity.aircraftId = id;
        ParkedAc& record = parkedAircraft.emplace_back(identity, GeoPosition{47.0, 8.0}, 0.0, 1, false);
        record.simState = SimState::Active;
        record.objectId = id;
        record.arrivalSlot = gf_makeWeekSlot(weekday, halfHour);
        return record;
    }
    // Counts the live aircraft marked for removal from the simulator.
    static std::size_t removedLive() {
        return static_cast<std::size_t>(std::count_if(liveAircraft.begin(), liveAircraft.end(), [](const LiveAc& a) {
            return a.simState == SimState::RemovingFromSim;
        }));
    }
};

TEST_F(LiveParking, AnAircraftWithoutReportsParksWithin2mOfItsStandElseTaxisAgain) {
    for (const double offM : {1.9, 2.5}) {
        SCOPED_TRACE(offM);
        // The lists, the queue and the stands are reset for each offset, so the option learned by
        // the first case's stand does not carry over.
        liveAircraft.clear();
        coupledCheckQueue.clear();
        loadStands({{.name = "A1"}});
        LiveAc& aircraft = makeActiveAircraft({.registration = "PH-BXA", .altFt = 0.0},
                                              {{.latDeg = latMetresNorth(offM), .altFt = 0.0}});
        aircraft.groundPhase = GroundPhase::Parking;
        aircraft.standId = 1;
        aircraft.standLatDeg = 47.0;
        aircraft.standLonDeg = 8.0;
        currentWeekSlot = gf_makeWeekSlot(3, 20);
        lf_arriveAtStand(aircraft);
        const bool parks = offM < 2.0;
        EXPECT_EQ(aircraft.groundPhase, parks ? GroundPhase::Parked : GroundPhase::Taxi);
        EXPECT_EQ(aircraft.previousGroundPhase, GroundPhase::Parking);
        // Only an aircraft that parks records the arrival slot; one sent back to taxi keeps 0.
        EXPECT_EQ(aircraft.arrivalSlot, parks ? gf_makeWeekSlot(3, 20) : 0U);
        // Parking queues one coupled check; going back to taxi queues none.
        EXPECT_EQ(coupledCheckQueue.size(), parks ? 1U : 0U);
        EXPECT_EQ(aircraft.reports.back().unmoved, parks);
        // Its arrival teaches the stand an option.
        EXPECT_EQ(parkPositions.front().options.size(), parks ? 1U : 0U);
    }
}

TEST_F(LiveParking, AnUnconfirmedAircraftParkedTooLongIsRemovedWhenTheListIsCollected) {
    // The B77W at 179 minutes stays while the B738 at 91 minutes is removed, so the limit varies
    // with the type.
    LiveAc& heavy = parkedFor(0x100001, 179, "B77W");
    LiveAc& large = parkedFor(0x100002, 91);
    LiveAc& confirmed = parkedFor(0x100003, 500);
    // A confirmed stand keeps the aircraft even after 500 minutes.
    confirmed.standConfirmed = true;
    LiveAc& recent = parkedFor(0x100004, 10);

    // A clock set back makes no aircraft parked for ages.
    LiveAc& ahead = parkedFor(0x100005, 0);
    // parkedSince now lies an hour in the future.
    ahead.parkedSince += 60 * kTicksPerMinute;

    // While only the initial load is wanted, the list is collected but no aircraft is removed.
    INITIAL_LOAD_ONLY.value = true;
    gf_collectLiveParked();
    EXPECT_EQ(liveParkedList.size(), 5U);
    EXPECT_EQ(removedLive(), 0U);

    INITIAL_LOAD_ONLY.value = false;
    gf_collectLiveParked();
    EXPECT_EQ(large.simState, SimState::RemovingFromSim);
    EXPECT_EQ(heavy.simState, SimState::Active);
    // The removed B738 is absent from the list. The others are listed by rising minutes, and the
    // confirmed aircraft shows 0 minutes.
    std::vector<std::pair<std::string, std::int32_t>> listed;
    for (const LiveParkedEntry& entry : liveParkedList) {
        listed.emplace_back(entry.callsign, entry.minutesParked);
    }
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {confirmed.identity.strings.callsign, 0},
        {ahead.identity.strings.callsign, 0},
        {recent.identity.strings.callsign, 10},
        {heavy.identity.strings.callsign, 179}};
    EXPECT_EQ(listed, expected);
}

TEST_F(LiveParking, TheParkedLimitRemovesTheLongestParkedLiveAndTheEarliestStaticAircraft) {
    struct Case {
        int wanted;
        int live;
        bool liveRemoved;
        bool staticRemoved;
    };
    // Live plus three static aircraft against the wanted count. 8+3=11 removes one static
    // aircraft. 11+3=14 removes one live and one static aircraft. 7+3=10 removes none. A wanted
    // count of 0 removes none.
    for (const Case& c : {Case{10, 8, false, true}, Case{10, 11, true, true}, Case{10, 7, false, false},
                          Case{0, 11, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.wanted << " wanted, " << c.live << " live");
        liveAircraft.clear();
        parkedAircraft.clear();
        MainWindow::maxParkCount = c.wanted;
        for (int index = 0; index < c.live; ++index) {
            parkedFor(0x100000 + static_cast<std::uint32_t>(index), 20 + static_cast<std::uint64_t>(index));
        }
        staticArrivedAt(1, 3, 5);
        staticArrivedAt(2, 2, 40);  // earliest in the week
        staticArrivedAt(3, 3, 6);
        checkMaxPark(0);
        const ParkedAc& later = parkedAircraft[0];
        const ParkedAc& earliest = parkedAircraft[1];
        const ParkedAc& latest = parkedAircraft[2];
        EXPECT_EQ(removedLive(), c.liveRemoved ? 1U : 0U);
        if (c.liveRemoved) {
            EXPECT_EQ(liveAircraft.back().simState, SimState::RemovingFromSim);
        }
        EXPECT_EQ(earliest.simState, c.staticRemoved ? SimState::RemovingFromSim : SimState::Active);
        EXPECT_EQ(later.simState, SimState::Active);
        EXPECT_EQ(latest.simState, SimState::Active);
    }
}

// The week has no first slot: early on Monday, Sunday night's static
// arrival is the earliest.
TEST_F(LiveParking, TheEarliestStaticArrivalIsFoundRoundTheWeek) {
    MainWindow::maxParkCount = 2;
    currentWeekSlot = gf_makeWeekSlot(1, 4);  // Monday 02:00
    staticArrivedAt(1, 1, 1);                 // Monday 00:30
    staticArrivedAt(2, 7, 46);                // Sunday 23:00
    staticArrivedAt(3, 1, 2);                 // Monday 01:00
    // With three static aircraft and a limit of 2, one is removed. Sunday 23:00 is three hours
    // before Monday 02:00, the farthest back round the week, while the two Monday arrivals are 1.5
    // and 1 hours back.
    checkMaxPark(0);
    EXPECT_EQ(parkedAircraft[0].simState, SimState::Active);
    EXPECT_EQ(parkedAircraft[1].simState, SimState::RemovingFromSim);
    EXPECT_EQ(parkedAircraft[2].simState, SimState::Active);
}

// The average fit: the mean time since arrival, round the week, in hours,
// plus half an hour.
TEST_F(LiveParking, TheAverageFitCountsTheTimeSinceArrivalRoundTheWeek) {
    struct Case {
        const char* what;
        std::uint64_t now;
        std::vector<std::uint64_t> arrivals;
        float fitHours;
    };
    // Worked values. Monday 00:00 to 02:00 is 2 h, plus 0.5 gives 2.5. Since Sunday 23:00 is 3 h,
    // giving 3.5. The mean of 3 h and 1 h is 2 h, giving 2.5. Monday 02:30 is 167.5 h back round
    // the week, giving 168.
    const std::vector<Case> cases = {
        {"none", gf_makeWeekSlot(1, 4), {}, 0.0F},
        {"this half hour", gf_makeWeekSlot(3, 10), {gf_makeWeekSlot(3, 10)}, 0.5F},
        {"same day", gf_makeWeekSlot(1, 4), {gf_makeWeekSlot(1, 0)}, 2.5F},
        {"since Sunday 23:00", gf_makeWeekSlot(1, 4), {gf_makeWeekSlot(7, 46)}, 3.5F},
        {"both", gf_makeWeekSlot(1, 4), {gf_makeWeekSlot(7, 46), gf_makeWeekSlot(1, 2)}, 2.5F},
        {"almost a week", gf_makeWeekSlot(1, 4), {gf_makeWeekSlot(1, 5)}, 168.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        currentWeekSlot = c.now;
        // Starts at −1, so the empty case shows that the function writes 0 itself.
        std::atomic<float> shown{-1.0F};
        gf_showAverageFit(shown, c.arrivals);
        EXPECT_FLOAT_EQ(shown, c.fitHours);
    }
}

TEST_F(LiveParking, RemovingMoreLiveParkedAircraftThanThereAreRemovesAllLongestFirst) {
    parkedFor(0x100001, 5);
    parkedFor(0x100002, 50);
    parkedFor(0x100003, 30);
    // The two longest parked, at 50 and 30 minutes, are removed; the 5-minute one stays.
    gf_removeLiveParked(2);
    EXPECT_EQ(liveAircraft[0].simState, SimState::Active);
    EXPECT_EQ(liveAircraft[1].simState, SimState::RemovingFromSim);
    EXPECT_EQ(liveAircraft[2].simState, SimState::RemovingFromSim);
    // Asking for five when one is left removes that one, three in all.
    gf_removeLiveParked(5);
    EXPECT_EQ(removedLive(), 3U);
}

}  // namespace
