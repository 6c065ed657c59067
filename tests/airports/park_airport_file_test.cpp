// Loading the park airport's stand file: local and server files, the record,
// the stands with their ids and neighbours, the quality factors, what the
// window and the traffic reader are told, and every way it can fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "airports/park_airport_file.h"
#include "airports/airports_state.h"
#include "airports/park_airports.h"
#include "airports/park_stands.h"
#include "airports/support/stand_file_fixture.h"
#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/settings.h"
#include "run/traffic_reader.h"
#include "ui/status/main_window.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// One nautical mile is one minute of latitude.
constexpr double kDegreesPerNm = 1.0 / 60.0;
// Converts stand radii from nautical miles into the metres that parkposXml takes, as 0.015 nm ×
// 1852 = 27.78 m.
constexpr double kMetresPerNm = 1852.0;

// Fixture for reading a stand file through gf_readApf: it sets EHAM as the park airport, builds
// parameter and stand XML, and keeps the quality factors that the read fills in.
class ParkAirportFile : public test::StandFileTest {
protected:
    ParkAirportFile() { setParkAirport("EHAM"); }

    // Every file here needs the altitude parameter, since a file without it is refused below. The
    // extra text is appended after the three base parameters.
    static std::string parameters(const std::string& extra = "") {
        return test::standFileParameters({{"airport_name", "Schiphol"}, {"publisher", "P"}, {"altitude", "-11"}}) +
               extra;
    }
    // Two stands 0.025 nm apart that touch, and one far away.
    static std::string threeStands() {
        // A1 and A2 each have a 0.015 nm radius and lie 0.025 nm apart in latitude, so their
        // circles overlap by 0.005 nm. B1 sits 0.01° north, about 0.6 nm away, with a 20 m radius.
        return test::parkposXml("A1", 52.3, 4.76, 0.015 * kMetresPerNm) +
               test::parkposXml("A2", 52.3 + 0.025 * kDegreesPerNm, 4.76, 0.015 * kMetresPerNm) +
               test::parkposXml("B1", 52.31, 4.76, 20.0);
    }
    // Reads into the fixture's parkAirportFile record and factors_. It returns an empty string on
    // success and a text otherwise, a failure or the notice "no stands found", while some refusals
    // throw instead.
    std::string read(const std::string& standFile) { return gf_readApf(standFile, parkAirportFile, factors_); }
    // Collects the names of the global parkPositions in their stored order, which is the file's
    // order.
    static std::vector<std::string> standNames() {
        std::vector<std::string> names;
        for (const ParkPosition& stand : parkPositions) {
            names.push_back(stand.name);
        }
        return names;
    }

    // The stand path "airports/my_thirdparty/EHAM.xml" that the tests pass to read leads to this
    // file.
    const std::filesystem::path thirdpartyFile_ = dataPaths.myThirdpartyFolder / "EHAM.xml";
    // Starts at 99 so each test can see that the read overwrote both factors.
    QualityFactors factors_{99, 99};
};

// The file carries Qf_real and Qf_soft itself, and those are the factors reported. Only the real
// one shows in the window, as formatCountPair({80, 30}) gives "80".
TEST_F(ParkAirportFile, ALocalFileIsReadWithItsStandsAndParameters) {
    writeStandFile(thirdpartyFile_,
                   test::standFileParameters({{"airport_name", "Schiphol"}, {"publisher", "P"}, {"altitude", "-11"},
                                              {"RT_traffic_week", "30"}, {"Qf_real", "80"}, {"Qf_soft", "30"}}),
                   threeStands());
    // Starts at 55 so that the 30 expected below shows the read replaced it.
    parking_percentage.value = 55;

    EXPECT_EQ(read("airports/my_thirdparty/EHAM.xml"), "");

    EXPECT_EQ(parkAirportFile.airportName, "Schiphol");
    EXPECT_EQ(parkAirportFile.publisher, "P");
    // The altitude of -11 ft reaches the record, the park airport and the traffic reader's
    // elevation.
    EXPECT_EQ(parkAirportFile.altitudeFt, -11);
    EXPECT_EQ(parkAirport.load().alt, -11.0);
    EXPECT_EQ(TrafficReader::parkAirportElevation.load(), -11.0);
    EXPECT_EQ(rtTrafficWeek.load(), 30);
    EXPECT_EQ(factors_.real, 80);  // the file's own without a learned file
    EXPECT_EQ(factors_.soft, 30);
    EXPECT_EQ(parking_percentage.value, 30);
    EXPECT_THAT(standNames(), ElementsAre("A1", "A2", "B1"));
    // Stand ids start at 1 and follow file order: A1 is 1, A2 is 2, B1 is 3.
    for (std::uint32_t index = 0; index < parkPositions.size(); ++index) {
        EXPECT_EQ(parkPositions[index].standId, index + 1);
    }
    EXPECT_TRUE(parkingActive);
    EXPECT_EQ(MainWindow::standCount, 3);
    EXPECT_EQ(MainWindow::qfText.load(), "80");
    EXPECT_EQ(MainWindow::parkDetailText.load(), "P");
    EXPECT_THAT(log.lines(),
                testing::IsSupersetOf({
                    "          parking_percentage      : 30",
                    "Airport file read from 'airports/my_thirdparty/EHAM.xml' for Schiphol",
                    "          publisher               : P",
                    "          altitude                : -11 ft",
                    "          num_parkpos             : 3",
                    "          quality factor          : 80",
                    "          RT traffic week         : 30",
                }));
}

// A path under archive/ is fetched from the server's MSFS/ tree and stored as
// airports/park_airport.xml before it is read.
TEST_F(ParkAirportFile, AServerFileIsDownloadedFirst) {
    server.serve("/MSFS/archive/stock/EHAM.xml",
                 test::kStandFileMeta + parameters() + "<parkpositions>" + threeStands() + "</parkpositions>");

    EXPECT_EQ(read("archive/stock/EHAM.xml"), "");

    EXPECT_TRUE(std::filesystem::exists(dataPaths.airportsFolder / "park_airport.xml"));
    EXPECT_EQ(parkPositions.size(), 3u);
    // The served file has no Qf parameters. The 99 start values become -1, and -1 for both factors
    // formats as two blanks.
    EXPECT_EQ(factors_.real, -1);
    EXPECT_EQ(factors_.soft, -1);
    EXPECT_EQ(MainWindow::qfText.load(), "  ");
}

// A stand file path, or the learned file's path made from it, that leads
// outside the program's folder is refused before anything is read or written
// there (an unreadable learned file would be copied beside itself).
TEST_F(ParkAirportFile, PathsThatLeadOutsideTheProgramsFolderAreRefused) {
    // The outside folder is a sibling of the test folder, so any path reaching it must climb out
    // of the program's folder.
    const std::filesystem::path outside = test::withSuffix(folder, "-outside");
    std::filesystem::create_directories(outside);
    writeStandFile(outside / "LSZH.xml", parameters(), threeStands());
    // Folders named "..%20": the learned path turns each into ".. ", which
    // Windows takes for "..".
    const std::filesystem::path odd = dataPaths.myThirdpartyFolder / "..%20" / "..%20";
    std::filesystem::create_directories(odd);
    writeStandFile(odd / "LSZH.xml", parameters(), threeStands());
    // The same escape is written once with forward slashes and once with backslashes, and both
    // must be caught.
    const std::string relativeOutside = "airports/../../" + outside.filename().string() + "/LSZH.xml";
    for (const std::string& standFile : {relativeOutside, "airports\\..\\..\\" + outside.filename().string() +
                                                        "\\LSZH.xml",
                                   std::string("airports/my_thirdparty/..%20/..%20/LSZH.xml")}) {
        SCOPED_TRACE(standFile);
        try {
            // Each path must throw; a return falls through to ADD_FAILURE.
            read(standFile);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("refused: it leads outside the program's folder"));
        }
    }
    // No learned copy was made beside the outside file, so the refusal came before any write.
    EXPECT_FALSE(std::filesystem::exists(outside / "LSZH.0.xml"));
    // The folder lies beside the test folder rather than in it, so it is removed here.
    std::filesystem::remove_all(outside);
}

// Neighbours need the distance between centres below the sum of radii. At 0.025 nm the distance is
// below 0.015 + 0.015 = 0.03 nm; at 0.03 nm it equals the sum and they are not neighbours.
TEST_F(ParkAirportFile, StandsWhoseCirclesOverlapAreNeighbours) {
    struct Case {
        double apartNm;
        bool neighbours;
    };
    for (const Case c : {Case{0.025, true}, Case{0.03, false}}) {
        // Cleared before each read, as the caller does before loading a file.
        parkPositions.clear();
        writeStandFile(thirdpartyFile_, parameters(),
                       test::parkposXml("A1", 52.3, 4.76, 0.015 * kMetresPerNm) +
                           test::parkposXml("B1", 52.31, 4.76, 20.0) +
                           test::parkposXml("A2", 52.3 + c.apartNm * kDegreesPerNm, 4.76, 0.015 * kMetresPerNm));

        read("airports/my_thirdparty/EHAM.xml");

        using Ids = std::vector<std::uint32_t>;
        // File order is A1, B1, A2, so the ids are 1, 2, 3. A1 lists id 3 and A2 lists id 1, while
        // B1 at index 1 has none.
        EXPECT_EQ(parkPositions[0].neighbourIds, c.neighbours ? Ids{3} : Ids{});
        EXPECT_EQ(parkPositions[2].neighbourIds, c.neighbours ? Ids{1} : Ids{});
        EXPECT_THAT(parkPositions[1].neighbourIds, IsEmpty());
    }
}

// Each of these failures comes back as text, not an exception, and leaves parking off with no
// stands.
TEST_F(ParkAirportFile, EachFailureHasItsText) {
    writeStandFile(thirdpartyFile_, parameters(), threeStands());
    // A file that is not well-formed XML, for the could-not-load case.
    test::writeBytes(dataPaths.myThirdpartyFolder / "BAD.xml", "<broken");
    struct Case {
        std::string path;
        bool parkAirportSet;
        std::string text;
    };
    const Case cases[] = {
        {"", true, "gf_readApf: xml is empty"},
        {"airports/my_thirdparty/EHAM.xml", false, "gf_readApf: no park airport set"},
        {"archive/stock/LFPG.xml", true,
         fmtlib::format("failed to download: '{}MSFS/archive/stock/LFPG.xml'", server.baseUrl())},
        {"airport", true, fmtlib::format("failed to download: '{}MSFS2024/airport'", server.baseUrl())},
        {"airports/my_thirdparty/BAD.xml", true,
         "airports/my_thirdparty/BAD.xml: could not load file: " +
             (std::filesystem::path("airports") / "my_thirdparty" / "BAD.xml").string()},
    };
    // With MSFS 2024 chosen, the bare path is fetched under MSFS2024/ while the archive path still
    // goes under MSFS/.
    SIM_CHOICE.value = "MSFS 2024";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The second case clears the park airport, so the read stops with its own text even though
        // the file exists.
        setParkAirport(c.parkAirportSet ? "EHAM" : "");
        EXPECT_EQ(read(c.path), c.text);
        EXPECT_FALSE(parkingActive);
        EXPECT_THAT(parkPositions, IsEmpty());
    }
}

// These two faults are thrown as UserErrorException rather than returned as text. The lambda turns
// the message into a string, or into "no error" when nothing is thrown.
TEST_F(ParkAirportFile, AFileWithoutAltitudeOrWithAStandTwiceIsRefused) {
    const auto codeOf = [this](const std::string& parameters, const std::string& stands) {
        writeStandFile(thirdpartyFile_, parameters, stands);
        try {
            read("airports/my_thirdparty/EHAM.xml");
        } catch (const qrx::UserErrorException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(codeOf(test::standFileParameters({{"publisher", "P"}}), threeStands()),
              "65: Parameter altitude not found");
    // A second A2 at another position is still refused, so the name alone makes the duplicate.
    EXPECT_EQ(codeOf(parameters(), threeStands() + test::parkposXml("A2", 1.0, 1.0, 20.0)),
              "94: Parking position A2 appears more than once?");
    EXPECT_THAT(standNames(), ElementsAre("A1", "A2", "B1"));  // the caller clears them
    EXPECT_FALSE(parkingActive);
}

// An empty stand list is reported with a text, yet parking turns on and the record is filled.
TEST_F(ParkAirportFile, AFileWithoutStandsIsLoadedAndReported) {
    writeStandFile(thirdpartyFile_, parameters(), "");

    EXPECT_EQ(read("airports/my_thirdparty/EHAM.xml"), "no stands found");

    EXPECT_TRUE(parkingActive);
    EXPECT_EQ(parkAirportFile.airportName, "Schiphol");
}

// Builds stands from a radius and a list of options, then checks the real and soft factors
// computed from them. A set with no options gives -1 for both.
TEST(QualityFactors, WeighOptionsDaysAndHalfHoursOfEachKind) {
    const auto stand = [](double radiusNm, std::vector<ParkOption> options) {
        ParkPosition position;
        position.radiusNm = radiusNm;
        position.options = std::move(options);
        return position;
    };
    // One real option on day 2 at half hour 14. The soft copy differs only in real, and the
    // uncounted copy only in its sequence of 0.
    const ParkOption real = test::makeOption("R", "A", "T", 2, {14});
    ParkOption soft = real;
    soft.real = false;
    ParkOption uncounted = real;
    uncounted.sequence = 0;
    std::vector<ParkOption> busy;
    // 300 options spread over days 1 to 7, each with every half hour set, push counts, days and
    // half hours past their caps, giving 99.
    for (int index = 0; index < 300; ++index) {
        busy.push_back(test::makeOption("R", "A", "T", index % 7 + 1, {}));
        busy.back().timeSlots.set();
    }
    struct Case {
        const char* name;
        std::vector<ParkPosition> stands;
        std::int32_t real;
        std::int32_t soft;
    };
    // 10122 × 0.00625 = 63.26, rounded to 63. A stand without options after it halves it to 31.6,
    // shown as 32.
    const Case cases[] = {
        {"no options", {stand(0.01, {})}, -1, -1},
        {"one real option: 10122 x 0.00625", {stand(0.01, {real})}, 63, 0},
        {"one soft option", {stand(0.01, {soft})}, 0, 63},
        {"a stand without options before the first does not count", {stand(0.01, {}), stand(0.01, {real})}, 63, 0},
        {"a stand without options after it halves it", {stand(0.01, {real}), stand(0.01, {})}, 32, 0},
        {"an option that does not count", {stand(0.01, {real, uncounted})}, 63, 0},
        {"counts, days and half hours capped", {stand(0.01, busy)}, 99, 0},
        {"a stand of 8 nm weighs 1.5", {stand(8.0, {real}), stand(0.01, {})}, 53, 0},
    };
    for (const Case& c : cases) {
        const QualityFactors factors = computeQualityFactors(c.stands);
        EXPECT_EQ(factors.real, c.real) << c.name;
        EXPECT_EQ(factors.soft, c.soft) << c.name;
    }
}

// The real factor of 80 hides a soft 30, while 40 and 44 show theirs after a slash. The soft part
// is right-aligned in two places, and -1 for both gives two blanks.
TEST(QualityFactors, ShowTheSoftFactorOnlyBesideAPoorRealOne) {
    const std::pair<QualityFactors, std::string> cases[] = {
        {{80, 30}, "80"}, {{45, -1}, "45"}, {{40, 70}, "40/70"},
        {{44, 5}, "44/ 5"}, {{-1, -1}, "  "}, {{-1, 5}, "-1/ 5"},
    };
    for (const auto& [factors, text] : cases) {
        EXPECT_EQ(formatCountPair(factors), text);
    }
}

}  // namespace
