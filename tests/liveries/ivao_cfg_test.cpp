// aircraft.cfg files of the IVAO model packages: the model from the folder
// name, the airline from the title, the texture folder of each section.

#include "liveries/ivao_cfg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "liveries/liveries_state.h"
#include "liveries/scan_reports.h"
#include "liveries/support/liveries_fixture.h"

namespace {

// Each test in this suite starts with loadDbase() already run by the fixture's constructor, so the
// model and airline lookups below have the database behind them.
class IvaoCfgTest : public test::LiveriesTest {
protected:
    IvaoCfgTest() { loadDbase(); }
};

// Only the aircraft folder's name decides the model; the file name's case does not matter, and
// both slash kinds are accepted as separators.
TEST_F(IvaoCfgTest, ModelFromTheAircraftFolder) {
    struct Case {
        std::string path;
        std::string model;
    };
    const Case cases[] = {
        {"/c/IVAO_MTL/SimObjects/Airplanes/IVAO_B738WLfa/aircraft.cfg", "B738"},
        {"/c/ivao_x-csl/simobjects/AIRPLANES/ivao_A320wCFM/Aircraft.CFG", "A320"},
        {R"(C:\Community\IVAO_MTL\SimObjects\Airplanes\IVAO_B77W\aircraft.cfg)", "B77W"},
        {"/c/IVAO_MTL/SimObjects/Airplanes/IVAO_A32N/aircraft.cfg", "A320"},   // fixed
        {"/c/IVAO_MTL/SimObjects/Airplanes/IVAO_b738/aircraft.cfg", ""},       // not upper-cased: unknown
        {"IVAO_MTL/SimObjects/Airplanes/IVAO_B738/aircraft.cfg", ""},          // nothing before the package
        {"/c/IVAO_MTL/SimObjects/Airplanes/B738/aircraft.cfg", ""},
        {"/c/IVAO_MTL/SimObjects/Airplanes/IVAO_B7-8/aircraft.cfg", ""},
        {"/c/IVAO_MTL/SimObjects/Airplanes/IVAO_/aircraft.cfg", ""},
        {"/c/IVAO_MTL/Airplanes/IVAO_B738/aircraft.cfg", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lf_ivaoModelFromPath(c.path), c.model) << c.path;
    }
    // Only the A32N case is rewritten (to A320), so exactly one fix line is expected.
    EXPECT_EQ(modelFixLines.lines.size(), 1u);
    // The lower-case b738 is echoed before its path; the cases from index 5 on give an empty
    // model, so their lines begin with padding alone.
    std::list<std::string> invalid = {"b738             in /c/IVAO_MTL/SimObjects/Airplanes/IVAO_b738/aircraft.cfg"};
    for (const Case& c : std::span(cases).subspan(5)) {
        invalid.push_back("                 in " + c.path);
    }
    EXPECT_EQ(invalidModelLines.lines, invalid);
}

// The model passed is always B738, so "A320 KLM" fails on the model; the title's start matches
// without regard to case, as "b738klm" giving "klm" shows.
TEST_F(IvaoCfgTest, AirlineFromTheTitle) {
    struct Case {
        std::string title;
        bool winglets;
        std::optional<std::string> airline;
    };
    // With winglets the code is read after "B738W", so "B738 W DLH" fails; without them, "B738W
    // DLH" leaves "W D" after the model, which is not a code.
    const Case cases[] = {
        {"B738 KLM Royal Dutch", false, "KLM"},
        {"b738klm", false, "klm"},
        {"B738W  DLH", true, "DLH"},
        {"B738 W DLH", true, std::nullopt},
        {"B738W DLH", false, std::nullopt},  // "W D" are no three word characters
        {"B738 KL", false, std::nullopt},
        {"B738 K-L", false, std::nullopt},
        {"A320 KLM", false, std::nullopt},
        {"B738 KLM\rx", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_airlineFromIvaoTitle(c.title, "B738", c.winglets), c.airline) << c.title;
    }
}

TEST_F(IvaoCfgTest, SectionsOfAFile) {
    const std::filesystem::path aircraft = "IVAO_MTL/SimObjects/Airplanes/IVAO_B738WLfa";
    // The folders differ in case from "texture." and from the sections' values, so matching a
    // section to its folder must ignore case.
    for (const char* texture : {"texture.KLM", "Texture.white", "TEXTURE.dlh"}) {
        std::filesystem::create_directories(folder() / aircraft / texture);
    }
    writeText(aircraft / "aircraft.cfg", R"([fltsim.0]
title = " B738W KLM Royal Dutch "
texture = KLM
atc_id = PH-BXA
atc_parking_types = GATE
[fltsim.1]
title = B738W ZZZ White
texture = white
atc_id = N12345
[fltsim.2]
title = Lufthansa
texture = DLH
atc_id = PH-BXA
[fltsim.3]
title = Nothing
texture = KLM
[fltsim.4]
title = B738W XYZ Unknown
texture = KLM
[fltsim.5]
title = B738W DLH Missing texture
texture = NONE
[fltsim.6]
title = B738W KLM Royal Dutch
texture = KLM
[fltsim.7]
title = B738W BAW Bracket
description = [note]
texture = KLM
[fltsim.8]
title = B738W BAW One
title = B738W BAW Two
texture = KLM
)");
    const std::filesystem::path file = folder() / aircraft / "aircraft.cfg";
    const std::string prefix = (folder() / aircraft).string() + " ";
    // The 4 passed in comes back as each result's fifth field; only sections 0 to 2 survive, and
    // section 2 has no code in its title yet still comes out as KLM, with the same atc_id as
    // section 0.
    const auto liveries = searchIvaoLiveriesInFile(4, file);
    EXPECT_EQ(std::vector<LiveryData>(liveries.begin(), liveries.end()),
              (std::vector<LiveryData>{{"KLM", "B738", "B738W KLM Royal Dutch", "PH-BXA", 4, false},
                                       {"ZZZ", "B738", "B738W ZZZ White", "", 4, false},
                                       {"KLM", "B738", "Lufthansa", "PH-BXA", 4, false}}));
    // Surrounding spaces and quotes are stripped from the title before it is read and compared
    // with other titles.
    EXPECT_TRUE(logged("removed spaces around title ' B738W KLM Royal Dutch ' --> 'B738W KLM Royal Dutch'"));
    // Rejected sections are reported in section order, each line prefixed by the aircraft folder
    // and a space.
    EXPECT_EQ(incompleteSectionLines.lines, (std::list<std::string>{
                                                prefix + "[fltsim.3] misses airlinecode in title: Nothing, and no regcode",
                                                prefix + "[fltsim.5] does not exist",
                                                prefix + "[fltsim.6] title already exists: B738W KLM Royal Dutch",
                                                prefix + "[fltsim.7] does not exist",
                                                prefix + "[fltsim.8] has more than one title key",
                                            }));
    // An unknown airline code goes to its own list, with the file and section, instead of the
    // incomplete-section list.
    EXPECT_EQ(invalidAirlineLines.lines, std::list<std::string>{"XYZ          in " + file.string() + " [fltsim.4]"});
}

}  // namespace
