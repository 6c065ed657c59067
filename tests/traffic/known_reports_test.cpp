// New reports of a known aircraft joining its stream: repeated positions,
// standing aircraft, short stops, the order of playback ticks, the limits
// that remove an aircraft, the pushback and the hold after it, the end of a
// stream extension, landing and take-off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <gsl/narrow>
#include <limits>
#include <mutex>
#include <vector>

#include "core/settings.h"
#include "core/units.h"
#include "records/clock.h"
#include "simlink/sim_commands.h"
#include "simlink/simlink_state.h"
#include "traffic/intake/known_reports.h"
#include "traffic/support/traffic_fixture.h"
#include "traffic/traffic_state.h"

namespace {

using test::BlockSpec;
using test::TrafficTest;

// One degree of longitude at 47 degrees north, in metres.
constexpr double kMetresPerLonDegAt47 = 1852.0 * 60.0 * 0.6819983600624985;

class KnownReports : public TrafficTest {
protected:
    // Starts the tick counter at 1000. Where a test below expects a block's playback tick to
    // become 1001, that is one tick past this starting value.
    KnownReports() { tickCounter = 1000; }
    // Builds a report block from the spec and hands it to decodeExisting, which changes the
    // aircraft and its stream of blocks in place.
    static void join(LiveAc& aircraft, const BlockSpec& spec) {
        ReportBlock report = test::makeBlock(spec);
        decodeExisting(aircraft, report);
    }
    // Returns a copy of simEventQueue taken under simQueueMutex, so the test reads a snapshot and
    // never holds the lock while asserting.
    static std::vector<EventCmd> queuedEvents() {
        const std::lock_guard lock(simQueueMutex);
        return simEventQueue;
    }
};

TEST_F(KnownReports, ARepeatedPositionStandsStillOnTheGroundOnly) {
    // One table row: the reported and stream values, whether the report is appended as a second
    // block (joined), and whether that block is flagged unmoved.
    struct Case {
        const char* what;
        std::string type;
        double altFt;
        double reportLonDeg;
        bool departing;
        double newestKt;
        double reportKt;
        bool joined;
        bool unmoved;
    };
    // Longitude 8.0001 lies 0.0001 degrees east, about 7.6 m here (0.0001 × 75,784 m); the rows
    // call that within the jitter. The expected outcomes differ: an exact repeat is dropped while
    // departing at 30 kt, but the 7.6 m offset is joined. Of the two stops reported in the air,
    // only the one after 40 kt is joined.
    const Case cases[] = {
        {"the same place on the ground", "B738", 0.0, 8.0, false, 10.0, 3.0, true, true},
        {"the same place in the air", "B738", 20000.0, 8.0, false, 240.0, 240.0, false, true},
        {"a helicopter hovering", "EC35", 500.0, 8.0, false, 0.0, 0.0, true, true},
        {"within the jitter on the ground", "B738", 0.0, 8.0001, false, 10.0, 3.0, true, true},
        {"the same place, departing at 30 kt", "B738", 0.0, 8.0, true, 30.0, 5.0, false, true},
        {"within the jitter, departing at 30 kt", "B738", 0.0, 8.0001, true, 30.0, 5.0, true, true},
        {"a stop reported in the air after 250 kt", "B738", 20000.0, 8.1, false, 250.0, 0.0, false, false},
        {"a stop reported in the air after 40 kt", "B738", 20000.0, 8.1, false, 40.0, 0.0, true, false},
    };
    // Each row gets a fresh aircraft, and liveAircraft is cleared at the end so the next row
    // starts from an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveAc& aircraft = makeActiveAircraft(
            {.type = c.type}, {{.tick = 1000, .altFt = c.altFt, .groundSpeedKt = c.newestKt}});
        aircraft.departing = c.departing;
        join(aircraft, {.lonDeg = c.reportLonDeg, .tick = 1200, .altFt = c.altFt, .groundSpeedKt = c.reportKt});
        // A joined report makes two blocks; a refused one leaves only the starting block.
        ASSERT_EQ(aircraft.reports.size(), c.joined ? 2U : 1U);
        if (c.joined) {
            const ReportBlock& newest = aircraft.reports.back();
            EXPECT_EQ(newest.unmoved, c.unmoved);
            // The forced zero speed and the pinned longitude are checked only for the fixed-wing
            // unmoved rows. The hovering helicopter is checked only for its flag and its tick.
            if (c.unmoved && c.type != "EC35") {
                EXPECT_EQ(newest.groundSpeedKt, 0.0);
                // Within the jitter the aircraft stands where it stood.
                EXPECT_EQ(newest.lonDeg, 8.0);
            }
            // A copy of the newest block is due one tick after it.
            EXPECT_EQ(newest.playbackTick, c.reportLonDeg == 8.0001 ? 1001 : 1200);
        }
        liveAircraft.clear();
    }
}

TEST_F(KnownReports, AStandingAircraftPilesUpNoBlocks) {
    // Three standing blocks at ticks 900, 1100 and 1300, followed by a fourth standing report at
    // 1500.
    LiveAc& aircraft = makeActiveAircraft(
        {}, {{.tick = 900, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true},
             {.tick = 1100, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true},
             {.tick = 1300, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true}});
    join(aircraft, {.tick = 1500, .altFt = 0.0, .groundSpeedKt = 0.0});
    // Cut back to its front block, which stands from now on.
    ASSERT_EQ(aircraft.reports.size(), 2U);
    // Of the four standing blocks, only the front one and the new one remain. The front one is now
    // due at 1001 instead of 900, and the new one keeps its own tick.
    EXPECT_EQ(aircraft.reports[0].playbackTick, 1001);
    EXPECT_EQ(aircraft.reports[1].playbackTick, 1500);
}

TEST_F(KnownReports, AMovingReportLeavesTheBlocksOfAShortStopBehind) {
    struct Case {
        const char* what;
        std::int32_t movingTick;
        double reportLonDeg;
        std::size_t blocksAfter;
    };
    // 500 m east is about 0.0066 degrees of longitude (500 / 75,784).
    const double farEastDeg = 8.0 + 500.0 / kMetresPerLonDegAt47;
    // blocksAfter 2 means both standing blocks were dropped from the four. blocksAfter 4 means the
    // stream is kept whole. The 20 m report falls inside the 22 m named in the second row.
    const Case cases[] = {
        {"the stop began less than 15 s before", 800, farEastDeg, 2},
        {"the stop is old but the report is within 22 m", 0, 8.0 + 20.0 / kMetresPerLonDegAt47, 2},
        {"the stop is old and the report far", 0, farEastDeg, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first two blocks move at 10 kt, the first from 7.99 degrees. The last two stand
        // still at ticks 2000 and 2200.
        LiveAc& aircraft = makeActiveAircraft(
            {}, {{.lonDeg = 7.99, .tick = c.movingTick - 100, .altFt = 0.0, .groundSpeedKt = 10.0},
                 {.tick = c.movingTick, .altFt = 0.0, .groundSpeedKt = 10.0},
                 {.tick = 2000, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true},
                 {.tick = 2200, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true}});
        join(aircraft, {.lonDeg = c.reportLonDeg, .tick = 2300, .altFt = 0.0, .groundSpeedKt = 10.0});
        // The +1 counts the moving report itself, which always ends the stream.
        ASSERT_EQ(aircraft.reports.size(), c.blocksAfter + 1);
        EXPECT_EQ(aircraft.reports.back().lonDeg, c.reportLonDeg);
        liveAircraft.clear();
    }
}

TEST_F(KnownReports, AReportIsDueAfterTheNewestBlock) {
    // The newest block is due at 4000. A report stamped 3500 is older than that, so it is expected
    // one tick after the newest block, at 4001.
    LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 1000}, {.lonDeg = 8.1, .tick = 4000}});
    join(aircraft, {.lonDeg = 8.2, .tick = 3500});
    EXPECT_EQ(aircraft.reports.back().playbackTick, 4001);
    // A report stamped beyond the newest block, at 5000, keeps its own tick.
    join(aircraft, {.lonDeg = 8.3, .tick = 5000});
    EXPECT_EQ(aircraft.reports.back().playbackTick, 5000);

    // Past the 32-bit range: the report is not taken, and the failure goes
    // on to the intake.
    aircraft.reports.back().playbackTick = std::numeric_limits<std::int32_t>::max();
    // With the newest block at the 32-bit maximum, one tick after it cannot be narrowed, so
    // gsl::narrow throws narrowing_error out of join.
    EXPECT_THROW(join(aircraft, {.lonDeg = 8.4, .tick = 6000}), gsl::narrowing_error);
    // Four blocks, the starting two plus the two joined above: the failing report was not
    // appended.
    EXPECT_EQ(aircraft.reports.size(), 4U);
    // decodeExisting logs its own name and the exception type before the exception leaves it.
    EXPECT_TRUE(logged("===> decodeExisting exception narrowing_error"));
}

TEST_F(KnownReports, AStuckStreamOrAHoldingAircraftThatJumpsAwayLeaves) {
    LiveAc& stuck = makeActiveAircraft({.id = 20001}, {{.tick = 1000}});
    // 201 copies of the front block fill the stream. The next report then marks the aircraft for
    // removal and is not appended, so the size stays 201.
    stuck.reports.resize(201, stuck.reports.front());
    join(stuck, {.lonDeg = 8.1, .tick = 1200});
    EXPECT_EQ(stuck.simState, SimState::RemovingFromSim);
    EXPECT_EQ(stuck.reports.size(), 201U);

    // With a 250 m threshold, the 200 m jump keeps the hold and the 300 m jump leaves the
    // simulator.
    HOLDING_THRESHOLD_METERS.value = 250;
    for (const double metres : {200.0, 300.0}) {
        SCOPED_TRACE(metres);
        LiveAc& holding = makeActiveAircraft(
            {.id = 20002, .callsign = "KLM2"}, {{.tick = 1000, .altFt = 0.0, .groundSpeedKt = 0.0, .unmoved = true}});
        // The aircraft starts already holding, since tick 900.
        holding.holding = true;
        holding.holdingSinceTick = 900;
        join(holding, {.lonDeg = 8.0 + metres / kMetresPerLonDegAt47, .tick = 1200, .altFt = 0.0, .groundSpeedKt = 5.0});
        const bool leaves = metres > 250.0;
        EXPECT_EQ(holding.simState, leaves ? SimState::RemovingFromSim : SimState::Active);
        EXPECT_EQ(holding.holding, !leaves);
        // A holding aircraft that stays takes the report as a second block; one that leaves drops
        // it.
        EXPECT_EQ(holding.reports.size(), leaves ? 1U : 2U);
        liveAircraft.erase(liveAircraft.begin() + 1);
    }
}

TEST_F(KnownReports, ReportsDuringAPushbackOnlyTellTheSideOfItsTurn) {
    for (const bool straightOnly : {true, false}) {
        SCOPED_TRACE(straightOnly);
        // With straight pushbacks only, no turn is recorded even when the report shows one.
        STRAIGHT_PBS_ONLY.value = straightOnly;
        LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 1000, .altFt = 0.0, .groundSpeedKt = 3.0}});
        aircraft.groundPhase = GroundPhase::PushingBack;
        aircraft.pushbackStage = 2;
        // 1.0 rad is about 57.3 degrees. The 70-degree track lies about 12.7 degrees clockwise of
        // it, outside the 10-degree band, so it shows a right turn.
        aircraft.position.headingRad = 1.0;
        // The nose turned to the right of the aircraft's heading.
        join(aircraft, {.lonDeg = 8.0001, .tick = 1200, .altFt = 0.0, .groundSpeedKt = 3.0, .trackDeg = 70.0});
        // Reports during the pushback are not appended to the stream.
        EXPECT_EQ(aircraft.reports.size(), 1U);
        EXPECT_EQ(aircraft.pushbackHasTurn, !straightOnly);
        EXPECT_EQ(aircraft.pushbackTurnRight, !straightOnly);
        liveAircraft.clear();
    }
}

// Only a report that shows a turn records its side: a heading within 10
// degrees of the aircraft's shows the straight push, and so does a track
// (no true heading) within 10 degrees of the reverse, the push's own
// motion. A later straight report keeps the side recorded before it.
TEST_F(KnownReports, APushbackRecordsATurnOnlyFromAReportThatShowsOne) {
    constexpr double kAircraftHeadingDeg = 60.0;
    struct Report {
        double offDeg;  // from the aircraft's heading, clockwise
        bool trueHeading;
    };
    struct Case {
        const char* what;
        std::vector<Report> reports;
        bool hasTurn;
        bool turnRight;
    };
    // Offsets are clockwise from 60 degrees. For a report with a true heading, 175 is still a
    // right turn. For a track, 180 and −172 lie within 10 degrees of the reverse, so they count as
    // straight. 150 is 30 degrees off the reverse, so it counts as a right turn. In the last row,
    // the left turn from −40 stays recorded through the two straight reports after it.
    const std::vector<Case> cases = {
        {"heading straight ahead", {{0.0, true}}, false, false},
        {"heading 9 degrees off", {{-9.0, true}}, false, false},
        {"heading 30 degrees right", {{30.0, true}}, true, true},
        {"heading 30 degrees left", {{-30.0, true}}, true, false},
        {"heading reversed", {{175.0, true}}, true, true},
        {"track of the push", {{180.0, false}}, false, false},
        {"track 8 degrees off the push", {{-172.0, false}}, false, false},
        {"track 30 degrees left", {{-30.0, false}}, true, false},
        {"track 150 degrees right", {{150.0, false}}, true, true},
        {"a turn, then straight", {{-40.0, true}, {0.0, true}, {180.0, false}}, true, false},
    };
    STRAIGHT_PBS_ONLY.value = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 1000, .altFt = 0.0, .groundSpeedKt = 3.0}});
        aircraft.groundPhase = GroundPhase::PushingBack;
        aircraft.pushbackStage = 2;
        aircraft.position.headingRad = kAircraftHeadingDeg * kRadiansPerDegree;
        for (const Report& shown : c.reports) {
            // Adding 360 keeps negative offsets in range. For example, −172 gives fmod(248, 360) =
            // 248, and 175 gives 235.
            const double headingDeg = std::fmod(kAircraftHeadingDeg + shown.offDeg + 360.0, 360.0);
            ReportBlock report = test::makeBlock(
                {.lonDeg = 8.0001, .tick = 1200, .altFt = 0.0, .groundSpeedKt = 3.0, .trackDeg = headingDeg});
            // Only true-heading rows get trueHeadingRad; the others carry the heading only as a
            // track.
            if (shown.trueHeading) {
                report.trueHeadingRad = headingDeg * kRadiansPerDegree;
            }
            // decodeExisting is called directly, not through join, because the true heading is set
            // after makeBlock.
            decodeExisting(aircraft, report);
        }
        EXPECT_EQ(aircraft.pushbackHasTurn, c.hasTurn);
        EXPECT_EQ(aircraft.pushbackTurnRight, c.turnRight);
        liveAircraft.clear();
    }
}

// A B738's half span is 17.9 m: it holds while reports stay within 49 m
// (2.75 half spans) or within the last held distance, and always leaves
// beyond 107 m (6 half spans).
TEST_F(KnownReports, APushedBackAircraftHoldsUntilItsReportsMoveAway) {
    LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 1000, .altFt = 0.0, .groundSpeedKt = 0.0}});
    aircraft.groundPhase = GroundPhase::PushedBack;
    aircraft.pushbackStage = 1;
    // A hold distance of 900 nm puts the first report, at 80 m, well within the last held
    // distance.
    aircraft.pushbackHoldDistanceNm = 900.0;
    aircraft.standId = 7;
    // Each report lies the given number of metres east of the stand position and moves at 5 kt.
    const auto report = [&](double metres, std::int32_t tick) {
        join(aircraft, {.lonDeg = 8.0 + metres / kMetresPerLonDegAt47, .tick = tick, .altFt = 0.0,
                               .groundSpeedKt = 5.0});
    };
    report(80.0, 1100);  // farther than 2.75 half spans but not than 900 nm
    EXPECT_TRUE(aircraft.holding);
    EXPECT_EQ(aircraft.holdingSinceTick, 1000U);
    // Multiplying by 1852 converts nautical miles to metres. The held 80 m report replaced the 900
    // nm.
    EXPECT_NEAR(aircraft.pushbackHoldDistanceNm * 1852.0, 80.0, 0.1);
    report(60.0, 1200);  // nearer than the last held report
    EXPECT_EQ(aircraft.groundPhase, GroundPhase::PushedBack);
    report(70.0, 1300);  // beyond the last held report and 2.75 half spans
    EXPECT_EQ(aircraft.groundPhase, GroundPhase::Taxi);
    EXPECT_FALSE(aircraft.holding);
    // Leaving the hold for taxi also frees the stand and resets the pushback stage.
    EXPECT_EQ(aircraft.standId, 0U);
    EXPECT_EQ(aircraft.pushbackStage, 0);
    // Of the three reports, only one was appended, and it is not flagged unmoved.
    ASSERT_EQ(aircraft.reports.size(), 2U);
    EXPECT_FALSE(aircraft.reports.back().unmoved);
}

TEST_F(KnownReports, AReportEndsAStreamExtensionUnlessItLiesBehindAFlyingAircraft) {
    for (const double reportLatDeg : {46.9, 47.1}) {
        SCOPED_TRACE(reportLatDeg);
        // The stream runs north from the default position to 47.01 degrees. So 46.9 lies behind
        // the flying aircraft and 47.1 ahead of it.
        LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 900}, {.latDeg = 47.01, .tick = 1800}});
        aircraft.extensionCount = 3;
        aircraft.maxEarlyTicks = 1000;
        join(aircraft, {.latDeg = reportLatDeg, .tick = 1200});
        const bool ahead = reportLatDeg > 47.0;
        // A report ahead is appended, ends the extension (count back to 0), widens maxEarlyTicks
        // to 3000 and moves the front block's tick to 1001. A report behind is dropped and changes
        // none of these.
        EXPECT_EQ(aircraft.reports.size(), ahead ? 3U : 2U);
        EXPECT_EQ(aircraft.extensionCount, ahead ? 0 : 3);
        EXPECT_EQ(aircraft.maxEarlyTicks, ahead ? 3000 : 1000);
        EXPECT_EQ(aircraft.reports.front().playbackTick, ahead ? 1001 : 900);
        liveAircraft.clear();
    }
}

TEST_F(KnownReports, WhileLandingOrBeforeTakeOffReportsBehindTheAircraftAreDropped) {
    struct Case {
        const char* what;
        bool landing;
        std::int32_t extensionCount;
        double reportLatDeg;
        std::size_t blocksAfter;
        bool frontMoved;
    };
    // Before take-off without an extension, the report behind is joined, and the front block moves
    // to the aircraft's latitude 47.002, due at 1001. With an extension, or while landing, a
    // report behind is dropped.
    const Case cases[] = {
        {"landing, a report behind", true, 0, 46.99, 1, false},
        {"landing, a report ahead", true, 0, 47.01, 2, false},
        {"before take-off, a report behind", false, 0, 46.99, 2, true},
        {"before take-off, a report behind an extended stream", false, 1, 46.99, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 900, .altFt = 0.0, .groundSpeedKt = 60.0}});
        // Heading north from 47.002 degrees, 46.99 lies about 1.3 km behind and 47.01 about 0.9 km
        // ahead.
        aircraft.position.headingRad = 0.0;  // north
        aircraft.position.latitudeDeg = 47.002;
        aircraft.landing = c.landing;
        aircraft.takeOffPending = !c.landing;
        aircraft.extensionCount = c.extensionCount;
        join(aircraft, {.latDeg = c.reportLatDeg, .tick = 1200, .altFt = 0.0, .groundSpeedKt = 30.0});
        ASSERT_EQ(aircraft.reports.size(), c.blocksAfter);
        const ReportBlock& front = aircraft.reports.front();
        // 47.0 is the front block's own latitude, unchanged.
        EXPECT_EQ(front.latDeg, c.frontMoved ? 47.002 : 47.0);
        EXPECT_EQ(front.playbackTick, c.frontMoved ? 1001 : 900);
        liveAircraft.clear();
    }
}

TEST_F(KnownReports, AirborneReportsOfAnAircraftWaitingToTakeOffStartItsRun) {
    LiveAc& aircraft = makeActiveAircraft({}, {{.tick = 900, .altFt = 0.0, .groundSpeedKt = 0.0},
                                               {.latDeg = 47.01, .tick = 1100, .altFt = 300.0, .groundSpeedKt = 150.0}});
    aircraft.onGround = true;
    aircraft.groundPhase = GroundPhase::Parked;
    gf_setGroundPhase(aircraft, GroundPhase::Taxi);
    aircraft.position.headingRad = 0.0;
    aircraft.takeOffPending = true;
    // landing is set alongside takeOffPending so the test can see the airborne report clear it.
    aircraft.landing = true;
    join(aircraft, {.latDeg = 47.02, .tick = 1300, .altFt = 600.0, .groundSpeedKt = 160.0});
    // The 600 ft report joins the two blocks already in the stream, making three.
    ASSERT_EQ(aircraft.reports.size(), 3U);
    EXPECT_TRUE(aircraft.departing);
    EXPECT_FALSE(aircraft.landing);
    EXPECT_EQ(aircraft.groundPhase, GroundPhase::Taxi);
    EXPECT_EQ(aircraft.previousGroundPhase, GroundPhase::Parked);
    EXPECT_EQ(aircraft.maxEarlyTicks, 3000);
    EXPECT_EQ(aircraft.maxLateTicks, 5000);
    // The take-off run queues ten simulator events. Only the first four identities, the last one,
    // and the data of the first three and the last are checked, against the values given.
    const std::vector<EventCmd> events = queuedEvents();
    ASSERT_EQ(events.size(), 10U);
    EXPECT_EQ(events[0].eventId, SimEventId::ThrottleSet);
    EXPECT_EQ(events[0].data, 11468U);
    EXPECT_EQ(events[1].eventId, SimEventId::SpoilersSet);
    EXPECT_EQ(events[1].data, 16383U);
    EXPECT_EQ(events[2].eventId, SimEventId::FlapsSet);
    EXPECT_EQ(events[2].data, 3072U);
    EXPECT_EQ(events[3].eventId, SimEventId::NavLightsSet);
    EXPECT_EQ(events[9].eventId, SimEventId::CabinLightsSet);
    EXPECT_EQ(events[9].data, 0U);
}

}  // namespace
