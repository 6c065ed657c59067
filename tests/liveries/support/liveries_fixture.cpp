/*
 * Fixture for the liveries tests. Its constructor and destructor both reset the liveries globals,
 * so each test starts from, and leaves behind, the same state. Tests write and read files in
 * folder(), load a database through loadDbase (kSmallDbase is a compact one), and fill the catalog
 * through buildCatalog from entries made by makeLivery.
 */
#include "liveries/support/liveries_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/core_state.h"
#include "core/meta_block.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "core/worker_slots.h"
#include "liveries/dbase_file.h"
#include "liveries/liveries_file.h"
#include "liveries/liveries_state.h"
#include "liveries/livery_catalog.h"
#include "liveries/livery_scan.h"
#include "liveries/regcode_lists.h"
#include "liveries/regcode_merge.h"
#include "liveries/similar_models.h"
#include "traffic/lifecycle/livery_bookkeeping.h"
#include "traffic/traffic_state.h"

namespace test {

// A small database: two lines of aircraft types, those types sorted into categories, groups of
// similar types, airline codes with FDX as the one cargo operator, publishers, wingspans, one type
// fix and three registrations.
const std::string_view kSmallDbase = R"(<?xml version="1.0" encoding="UTF-8"?>
<aircrafts>
  <aircraft types="A319,A320,A321,B738,B77W,B77L,B763,A388"/>
  <aircraft types="C172,C182,P28A,C25C,C56X,EC35,EC45,F16"/>
</aircrafts>
<high_performance><hpf types="F16"/></high_performance>
<heavy><hvy types="B77W,B77L,B763,A388"/></heavy>
<large><lar types="A319,A320,A321,B738"/></large>
<buzjet><bzj types="C25C,C56X"/></buzjet>
<rotorcraft><rot types="EC35,EC45"/></rotorcraft>
<cargo_types><cargo_type types="B77L,B763"/></cargo_types>
<similar_types>
  <similar types="A321,A319,A320"/>
  <similar types="C182,C172"/>
  <similar types="B77W,B77L"/>
  <similar types="EC35,EC45"/>
</similar_types>
<ICAO_airlines><ICAO codes="KLM,KLC,DLH,BAW,FDX,ZZZ"/></ICAO_airlines>
<cargo_operators><ICAO codes="FDX"/></cargo_operators>
<publishers>
  <pub names="FlyTampa"/>
  <pub names="Gaya Simulations,gaya-simulations"/>
</publishers>
<wingspans>
  <wingspan type="A320" meters="34.10"/>
  <wingspan type="A321" meters="35.80"/>
  <wingspan type="B77W" meters="64.80"/>
  <wingspan type="C172" meters="11.00"/>
  <wingspan type="C25C" meters="15.49"/>
</wingspans>
<fixes><fx wro="A32N" cor="A320"/></fixes>
<simaddons20><simaddon20 arpts="EGLL,EHAM"/></simaddons20>
<thirdparties20><thirdpartie20 pub="FlyTampa" arpts="EHAM212,KBOS118"/></thirdparties20>
<thirdparties24><thirdpartie24 pub="FlyTampa" arpts="EHAM212"/></thirdparties24>
<dbase>
  <db reg="PH-BXA" airl="KLM" type="B738"/>
  <db reg="PH-EXA" airl="KLM" type="A320" opr="KLC"/>
  <db reg="N101FE" airl="FDX" type="B763" cargo="true"/>
</dbase>
)";

namespace {

// The static is set on the first call only, which the first fixture's reset makes before any test
// can change maxWorkers; every later reset puts that first value back.
int lf_savedMaxWorkers() {
    static const int saved = maxWorkers;
    return saved;
}

// Clears what one test could leave for the next: the liveries state, the uncreatable kinds, the
// stop and close requests, the worker count and the simulator kind.
void lf_resetLiveriesState() {
    gf_resetLiveriesState();
    uncreatableKinds.clear();
    maxWorkers = lf_savedMaxWorkers();
    runStopRequested = false;
    userCloseRequested = false;
    simulatorKind = "MSFS";
}

}  // namespace

LiveriesTest::LiveriesTest() {
    lf_resetLiveriesState();
    RANDOM.value = false;
}

LiveriesTest::~LiveriesTest() { lf_resetLiveriesState(); }

// Missing folders of the path are created first; binary mode writes the bytes unchanged, with no
// newline translation on Windows.
void LiveriesTest::writeText(const std::filesystem::path& relative, std::string_view text) const {
    const std::filesystem::path file = folder() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Binary mode returns the bytes as stored; a file that cannot be opened gives an empty string.
std::string LiveriesTest::readText(const std::filesystem::path& relative) const {
    std::ifstream file(folder() / relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The plain text passes through plain.xml in the folder, which is removed once the tool has
// written the target; the target's folders are created because the tool writes there.
void LiveriesTest::writeEncrypted(const std::filesystem::path& relative, std::string_view text) const {
    writeText("plain.xml", text);
    std::filesystem::create_directories((folder() / relative).parent_path());
    // Double quotes, which both the POSIX shell and cmd.exe understand. The
    // files are named relative to the working folder: a command line of
    // std::system is narrow text, on Windows in the ANSI code page, which
    // the working folder's name does not fit into.
    std::string command =
        "\"" VANTREL_BINARY_DIR "/tools/encrypt/vantrel-encrypt\" plain.xml \"" + relative.string() + "\"";
#ifdef _WIN32
    // cmd.exe drops the first and the last quote of a command that starts with one.
    command = "\"" + command + "\"";
#endif
    // A failing tool ends the method here and leaves plain.xml in place; the command is printed
    // with the failure.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove(folder() / "plain.xml");
}

// Each call overwrites the same small_dbase.xml before loading it.
void LiveriesTest::loadDbase(std::string_view xml) const {
    writeText("small_dbase.xml", xml);
    gf_loadDbaseXml(folder() / "small_dbase.xml");
}

// liveryList is replaced, not extended, so a second call starts over from the given liveries; they
// are sorted before the catalog, pax/cargo, regcode, title and similar-model builds run, and each
// aircraft category is then logged.
void LiveriesTest::buildCatalog(std::vector<LiveryData> liveries) const {
    liveryList.assign(std::make_move_iterator(liveries.begin()), std::make_move_iterator(liveries.end()));
    gf_sortLiveryList();
    buildAirlineModelCatalog();
    buildPaxCargoAirlineMaps();
    checkInlineRegcodes();
    buildModelTitleMaps();
    buildSimilarModelTables();
    for (const auto& category : aircraftCategoryNames) {
        logLiveryCategories(category.id);
    }
}

// True only when a whole log line equals line; a line that merely contains it does not count.
bool LiveriesTest::logged(std::string_view line) const {
    const auto lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The strings are moved into the first four fields; the fifth field is always 0.
LiveryData makeLivery(std::string airline, std::string model, std::string title, std::string atcId, bool cargo) {
    return {std::move(airline), std::move(model), std::move(title), std::move(atcId), 0, cargo};
}

}  // namespace test
