// The add-on airport scan of the start-up: the folders it searches and
// those it does not enter, the redirect and stand files it writes for each
// kind of publisher, its log, the off-line learning folder TBLO, how it
// ends (nothing found, a stop, a second scan), and the user's own files in
// my_thirdparty, which it never overwrites or removes.

#include "airports/airports_state.h"
#include "core/core_state.h"
#include "liveries/liveries_state.h"
#include "scanner/addon_airport_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/run_flags.h"
#include "core/settings.h"
#include "core/worker_slots.h"
#include "platform/os/windows_paths.h"
#include "scanner/airport_links.h"
#include "scanner/scanner_state.h"
#include "scanner/support/airport_scan_fixture.h"
#include "scanner/support/stand_file_reading.h"
#include "support/native_path.h"
#include "ui/status/main_window.h"

namespace {

namespace fs = std::filesystem;

using test::AirportScanTest;
using test::makeBglAirport;

// The EHAM.bgl decoys below hold 9 stands each, while EHAM's own package has 3. The search list
// checked further down proves that the scan read none of the decoys.
TEST_F(AirportScanTest, EachPublisherGetsItsRedirectOrStandFile) {
    addBgl("Official/OneStore/asobo-airport-edds/scenery/EDDS.bgl", makeBglAirport("EDDS", 3));
    addBgl("Official/OneStore/microsoft-airport-cyzt/scenery/CYZT.bgl", makeBglAirport("CYZT", 2));
    addBgl("Community/flytampa-eham/scenery/global/EHAM.bgl", makeBglAirport("EHAM", 3));
    addBgl("Community/vikingstudios-lmml/scenery/LMML.bgl", makeBglAirport("LMML", 40));
    // addBgl returns the written file's path as a string. The unknown publisher's stand file must
    // carry exactly this path as its BGLpath, and the search log must name it.
    const std::string ekyt = addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    // The manifest in the package folder supplies the manufacturer and creator that EKYT's stand
    // file repeats.
    addManifest("Community/somebody-ekyt", R"({"manufacturer":"M Corp","creator":"Nobody Inc","title":"EKYT"})");
    // Never read: what no add-on airport lives in, and what is no BGL file.
    addBgl("Community/some-aircraft-pack/scenery/EHAM.bgl", makeBglAirport("EHAM", 9));
    addBgl("Community/statics-pack/scenery/statics/EHAM.bgl", makeBglAirport("EHAM", 9));
    addBgl("Community/pack/scenery/_heliports/EHAM.bgl", makeBglAirport("EHAM", 9));
    // Only the extension's case sets this file apart from the read ones, yet it is not read, so
    // the extension must match in case.
    addBgl("Community/pack/scenery/EHAM.Bgl", makeBglAirport("EHAM", 9));
    // A folder name of 250 characters; no file under it appears in the expected search list.
    addBgl(fs::path("Community") / std::string(250, 'x') / "EHAM.bgl", makeBglAirport("EHAM", 9));

    // The checks below read the scan's files and logs as soon as this call returns.
    gf_scanAddonAirports();

    // EDDS, archived as simaddon, gets a redirect only: one line naming the archive file, ending
    // in a newline.
    EXPECT_EQ(text(simaddon("EDDS.txt")), "archive/simaddon/EDDS.xml\n");
    EXPECT_FALSE(fs::exists(simaddon("EDDS.xml"))) << "an archived simaddon airport keeps to the archive";
    EXPECT_EQ(scanLogLinesWith("CYZT does not exist as simaddon").size(), 0U) << "the log is written and emptied";
    // CYZT has no archived file, so a stand file is generated in my_simaddon. The parameter helper
    // gives <absent> for a parameter the file lacks, so no BGLpath is written here.
    const test::GeneratedStandFile cyzt(simaddon("CYZT.xml"));
    EXPECT_EQ(cyzt.parameter("publisher"), "simaddon");
    EXPECT_EQ(cyzt.parameter("BGLpath"), "<absent>");

    // The stand-count rule, worked. EHAM has 3 stands against 212 archived, so only the redirect
    // is written and no has-parkpos line is logged. LMML has 40 against 30, so a stand file with
    // num_parkpos 40 is written beside its redirect.
    EXPECT_EQ(text(thirdparty("EHAM.txt")), "archive/thirdparty/FlyTampa/EHAM.xml\n");
    EXPECT_FALSE(fs::exists(thirdparty("EHAM.xml"))) << "3 stands, 212 archived";
    // Each of the two spaces in the publisher's name becomes %20 in the redirect's path, while the
    // stand file keeps the name as it is.
    EXPECT_EQ(text(thirdparty("LMML.txt")), "archive/thirdparty/Viking%20%20Studios/LMML.xml\n");
    const test::GeneratedStandFile lmml(thirdparty("LMML.xml"));
    EXPECT_EQ(lmml.parameter("num_parkpos"), "40") << "40 stands, 30 archived: both files";
    EXPECT_EQ(lmml.parameter("publisher"), "Viking  Studios");

    // An unknown publisher's stand file carries the BGL path, both names from the manifest, and
    // MSFS 2020, since this test sets no other sim choice.
    const test::GeneratedStandFile unknown(thirdparty("EKYT.xml"));
    EXPECT_EQ(unknown.parameter("publisher"), "unknown");
    EXPECT_EQ(unknown.parameter("BGLpath"), ekyt);
    EXPECT_EQ(unknown.parameter("manufacturer"), "M Corp");
    EXPECT_EQ(unknown.parameter("creator"), "Nobody Inc");
    EXPECT_EQ(unknown.parameter("altitude"), "-10");
    EXPECT_EQ(unknown.meta("MSFS"), "2020");

    // Per folder searched, in order, the files read (sorted: the workers
    // log in the order they happen to run).
    const std::vector<std::string> scanLog = fileLines(folder() / "output" / "info" / "AirportsScanLog.txt");
    // Groups each file line under the folder header before it and drops file lines that come
    // before any header. Each group is sorted past its header after every addition.
    std::vector<std::vector<std::string>> searched;
    for (const std::string& line : scanLog) {
        if (line.starts_with("Scanning for addon airports in ")) {
            searched.push_back({line});
        } else if (line.starts_with("Try find publisher in: ") && !searched.empty()) {
            // Keeps only the path that follows the first ": ".
            searched.back().push_back(line.substr(line.find(": ") + 2));
            std::ranges::sort(searched.back().begin() + 1, searched.back().end());
        }
    }
    // Builds the absolute path with native separators, the form in which the scan logs it.
    const auto inPackages = [this](std::string_view relative) {
        return (packages / fs::path(relative).make_preferred()).string();
    };
    // Official comes before Community, and within a group the files sort by package name. That
    // puts EKYT's file between EHAM's and LMML's, and no decoy appears.
    EXPECT_EQ(searched, (std::vector<std::vector<std::string>>{
                            {"Scanning for addon airports in " + inPackages("Official"),
                             inPackages("Official/OneStore/asobo-airport-edds/scenery/EDDS.bgl"),
                             inPackages("Official/OneStore/microsoft-airport-cyzt/scenery/CYZT.bgl")},
                            {"Scanning for addon airports in " + inPackages("Community"),
                             inPackages("Community/flytampa-eham/scenery/global/EHAM.bgl"), ekyt,
                             inPackages("Community/vikingstudios-lmml/scenery/LMML.bgl")},
                        }))
        << "Official first; the excluded ones never";
    // Matches whole lines of the log file, not parts of lines.
    const auto has = [&scanLog](const std::string& line) { return std::ranges::find(scanLog, line) != scanLog.end(); };
    EXPECT_TRUE(has("===> LMML has 40 parkpos while archived one has 30"));
    EXPECT_FALSE(has("===> EHAM has 3 parkpos while archived one has 212"));
    // This line is no longer returned by scanLogLinesWith, but it is still present in the written
    // file.
    EXPECT_TRUE(has("CYZT does not exist as simaddon"));
    EXPECT_TRUE(has("simaddon airport EDDS linked to archive/simaddon/EDDS.xml"));
    EXPECT_TRUE(has("thirdparty airport EHAM linked to archive/thirdparty/FlyTampa/EHAM.xml"));
    EXPECT_TRUE(has("Generated EKYT.xml: 2 positions"));

    // One success line, and a folder count of 2: Official and Community.
    EXPECT_EQ(logLinesWith("Airports scan successful").size(), 1U);
    EXPECT_EQ(logLinesWith("The scan will search 2 folders").size(), 1U);
    // The scan switches itself off both in memory and in the saved value, so the next start does
    // not run it again.
    EXPECT_FALSE(SCAN_AIRPORTS.value);
    EXPECT_EQ(fileValue("SCAN_AIRPORTS"), "false");
    EXPECT_FALSE(fs::exists(folder() / "TBLO")) << "nothing for off-line learning";
    // The scan leaves airportNames empty once it has ended.
    EXPECT_TRUE(airportNames.empty());
}

// An airport record with no stands and no publisher gives nothing to link or generate, so the
// warning stands in for the success line.
TEST_F(AirportScanTest, ScanThatFindsNothingWarnsAndEnds) {
    addBgl("Community/pack/scenery/objects.bgl", {});  // an airport record without stands or publisher
    gf_scanAddonAirports();
    // The warning is both shown and logged once. Even so, the flag is still saved as false and the
    // scan log is still written.
    EXPECT_EQ(std::string(MainWindow::messageText), "Warning: Scan has not found any add-on airports");
    EXPECT_EQ(logLinesWith("Warning: Scan has not found any add-on airports").size(), 1U);
    EXPECT_TRUE(logLinesWith("Airports scan successful").empty());
    EXPECT_EQ(fileValue("SCAN_AIRPORTS"), "false");
    EXPECT_FALSE(fs::exists(folder() / "TBLO"));
    EXPECT_TRUE(fs::exists(folder() / "output" / "info" / "AirportsScanLog.txt"));
}

// Official is removed, Community2 is a plain file, and Community is removed for the collect check
// at the end.
TEST_F(AirportScanTest, MissingFoldersAreNamedAndPassedOver) {
    fs::remove_all(packages / "Official");
    test::writeBytes(packages / "Community2", "");
    fs::remove_all(packages / "Community");
    // The empty entry yields no skipped line. Each of the other two entries gets one line with its
    // own reason, in the order given.
    scanFolderChecked({"", (packages / "Official").string(), (packages / "Community2").string()});
    EXPECT_EQ(logLinesWith("skipped!"), (std::vector<std::string>{
                                            (packages / "Official").string() + " does not exist, skipped!",
                                            (packages / "Community2").string() + " is not a folder name, skipped!",
                                        }));
    // With the install path empty, no folder is collected at all.
    MSFS_INSTALL_PATH.value = "";
    EXPECT_TRUE(collectScanFolders().empty()) << "never the working folder's own";
}

// A second scan that no longer finds EKYT's package removes the stand file the first scan wrote,
// and reports that it found nothing.
TEST_F(AirportScanTest, EachScanStartsWithNothingFound) {
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    gf_scanAddonAirports();
    ASSERT_TRUE(fs::exists(thirdparty("EKYT.xml")));
    fs::remove_all(packages / "Community" / "somebody-ekyt");
    // The first scan switched the flag off, so these tests set it again before every further scan.
    SCAN_AIRPORTS.value = true;
    gf_scanAddonAirports();
    EXPECT_FALSE(fs::exists(thirdparty("EKYT.xml")));
    EXPECT_EQ(logLinesWith("Airports scan successful").size(), 1U) << "the first scan only";
    EXPECT_EQ(logLinesWith("Warning: Scan has not found any add-on airports").size(), 1U);
}

// EKYT gets a stand file, LMML a redirect plus a stand file, and KMCI no stand file in
// my_thirdparty.
TEST_F(AirportScanTest, ScanRemovesOnlyWhatAnEarlierScanWrote) {
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    addBgl("Community/vikingstudios-lmml/scenery/LMML.bgl", makeBglAirport("LMML", 40));  // redirect and stand file
    addBgl("Community/tropicalsim-kmci/scenery/KMCI.bgl", makeBglAirport("KMCI", 2));
    gf_scanAddonAirports();
    ASSERT_TRUE(fs::exists(thirdparty("EKYT.xml")));
    ASSERT_TRUE(fs::exists(thirdparty("LMML.txt")));

    // What the user placed in the folder between the scans.
    const std::vector<std::pair<std::string, std::string>> userFiles{
        {"LSZH.xml", "<parkpositions/>"},          // an airport of their own
        {"KMCI.xml", "<parameters><parameter name=\"publisher\" value=\"TropicalSim\"/></parameters>"},
        {"EDDM.txt", "archive/thirdparty/Aerosoft/EDDM.xml\n"},  // a redirect of their own
        {"old/EGLL.xml", "<parkpositions/>"},      // a folder that holds files
    };
    // For old/EGLL.xml the parent is the subfolder old, while for the other names it is
    // my_thirdparty itself.
    for (const auto& [name, content] : userFiles) {
        fs::create_directories(thirdparty(name).parent_path());
        test::writeBytes(thirdparty(name), content);
    }
    // With every package gone the second scan finds nothing, so anything it removes must be a file
    // the first scan wrote.
    for (const char* package : {"somebody-ekyt", "vikingstudios-lmml", "tropicalsim-kmci"}) {
        fs::remove_all(packages / "Community" / package);
    }
    SCAN_AIRPORTS.value = true;
    gf_scanAddonAirports();

    EXPECT_FALSE(SCAN_AIRPORTS.value) << "the scan ran to its end";
    EXPECT_FALSE(fs::exists(thirdparty("EKYT.xml")));
    EXPECT_FALSE(fs::exists(thirdparty("LMML.txt")));
    EXPECT_FALSE(fs::exists(thirdparty("LMML.xml")));
    // Each user file must be unchanged byte for byte. That includes KMCI.xml, whose airport the
    // first scan found, and EDDM.txt, which looks like one of the scan's redirects.
    for (const auto& [name, content] : userFiles) {
        EXPECT_EQ(text(thirdparty(name)), content) << name;
    }
}

// A stop requested before the scan begins: no file is read and the scan counts as unfinished.
TEST_F(AirportScanTest, StoppedScanIsDoneAgainAtTheNextStart) {
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    runStopRequested = true;
    gf_scanAddonAirports();
    EXPECT_FALSE(fs::exists(thirdparty("EKYT.xml"))) << "no file read after the stop";
    EXPECT_TRUE(SCAN_AIRPORTS.value) << "neither switched off nor saved";
    // A stopped scan must not be reported as one that found nothing.
    EXPECT_NE(std::string(MainWindow::messageText), "Warning: Scan has not found any add-on airports");
    EXPECT_TRUE(fs::exists(folder() / "output" / "info" / "AirportsScanLog.txt"));
    EXPECT_FALSE(fs::exists(folder() / "TBLO"));
}

// Under MSFS 2024 only Community is searched and my_simaddon keeps the updater's files. An airport
// that gets a redirect gets no stand file, however many stands it has.
TEST_F(AirportScanTest, Msfs2024KeepsToItsCommunityFolderAndTheArchive) {
    SIM_CHOICE.value = "MSFS 2024";
    test::writeBytes(simaddon("EGLL.txt"), "archive/simaddon/EGLL.xml\n");  // from the start-up's updater
    addBgl("Official/OneStore/asobo-airport-edds/scenery/EDDS.bgl", makeBglAirport("EDDS", 3));
    addBgl("Community/flytampa-kbos/scenery/KBOS.bgl", makeBglAirport("KBOS", 150));
    addBgl("Community/flytampa-eham/scenery/EHAM.bgl", makeBglAirport("EHAM", 2));
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    gf_scanAddonAirports();
    EXPECT_TRUE(fs::exists(simaddon("EGLL.txt"))) << "my_simaddon is not emptied";
    EXPECT_FALSE(fs::exists(simaddon("EDDS.txt"))) << "no Official folder is searched";
    // KBOS, with 150 stands, still gets only its redirect, and no stand-count comparison is logged
    // for it.
    EXPECT_EQ(text(thirdparty("KBOS.txt")), "archive/thirdparty/FlyTampa/KBOS.xml\n");
    EXPECT_FALSE(fs::exists(thirdparty("KBOS.xml"))) << "a linked airport is read no further";
    // EHAM's archived file serves MSFS 2020 only, so here EHAM is handled like an unarchived
    // airport: a stand file and no redirect.
    EXPECT_FALSE(fs::exists(thirdparty("EHAM.txt"))) << "archived for MSFS 2020 only";
    EXPECT_TRUE(fs::exists(thirdparty("EHAM.xml")));
    EXPECT_EQ(test::GeneratedStandFile(thirdparty("EKYT.xml")).meta("MSFS"), "2024");
    const std::vector<std::string> scanLog = fileLines(folder() / "output" / "info" / "AirportsScanLog.txt");
    EXPECT_EQ(std::ranges::count_if(scanLog, [](const std::string& line) { return line.starts_with("===> KBOS has"); }),
              0)
        << "no has-parkpos line for a linked airport";
}

// The test server serves each stock archive file with the same two parameters, and that makes
// these airports suitable for TBLO.
TEST_F(AirportScanTest, SuitableAirportsOfKnownPublishersGoToTblo) {
    const std::string suitable =
        R"(<parameters><parameter name="Qf_real" value="90"/><parameter name="RT_traffic_week" value="27"/></parameters>)";
    // EKYT is served as well, so its absence from TBLO can rest only on its publisher being
    // unknown.
    for (const std::string icao : {"LMML", "EKYT", "KJFK"}) {
        server.serve("/MSFS/archive/stock/" + icao + ".xml", suitable);
    }
    addBgl("Community/vikingstudios-lmml/scenery/LMML.bgl", makeBglAirport("LMML", 40));  // redirect and stand file
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    addManifest("Community/somebody-ekyt", R"({"manufacturer":"M Corp","creator":"Nobody Inc"})");
    addBgl("Community/orbx-kjfk/scenery/KJFK.bgl", makeBglAirport("KJFK", 2));  // stand file only
    // KMCI is not served, and it gets no stand file in my_thirdparty.
    addBgl("Community/tropicalsim-kmci/scenery/KMCI.bgl", makeBglAirport("KMCI", 2));
    gf_scanAddonAirports();

    // LMML's stand file goes to TBLO only, and my_thirdparty keeps just its redirect.
    EXPECT_EQ(test::GeneratedStandFile(folder() / "TBLO" / "LMML.xml").parameter("num_parkpos"), "40");
    EXPECT_FALSE(fs::exists(thirdparty("LMML.xml"))) << "its redirect stands in for it";
    EXPECT_TRUE(fs::exists(thirdparty("LMML.txt")));
    // KJFK, which has a stand file only, gets both the TBLO copy and its file in my_thirdparty.
    EXPECT_TRUE(fs::exists(folder() / "TBLO" / "KJFK.xml"));
    EXPECT_TRUE(fs::exists(thirdparty("KJFK.xml")));
    EXPECT_FALSE(fs::exists(folder() / "TBLO" / "EKYT.xml")) << "its maker is not known";
    EXPECT_FALSE(fs::exists(thirdparty("KMCI.xml")));
    // Two files in TBLO: LMML and KJFK.
    EXPECT_EQ(tbloFileCount, 2);
    // The copy line names the native path relative to the working folder, and the mailing
    // instruction is logged once.
    EXPECT_EQ(logLinesWith("LMML copied to " + test::nativePath("TBLO/LMML.xml")).size(), 1U);
    EXPECT_EQ(logLinesWith("zip folder 'TBLO', and mail to support@vantrel.example").size(), 1U);
}

// my_thirdparty is replaced by a plain file, so no redirect can be written into it.
TEST_F(AirportScanTest, RedirectThatCannotBeWrittenLinksNothing) {
    fs::remove_all(folder() / "airports" / "my_thirdparty");
    test::writeBytes(folder() / "airports" / "my_thirdparty", "a file in place of the folder");
    // Reset here so that the final check shows the failed link did not set it.
    addonAirportFound = false;
    ScannedAirport airport;
    airport.icao = "EHAM";
    std::uint32_t archivedCount = 0;
    // The publisher is taken from the package name even though the write then fails. One Writing
    // line is logged, and no linked line.
    EXPECT_FALSE(linkAirportToPackage(airport, archivedCount, addBgl("Community/flytampa-eham/EHAM.bgl", {})));
    EXPECT_EQ(airport.publisher, "FlyTampa");
    EXPECT_EQ(scanLogLinesWith("Writing ").size(), 1U);
    EXPECT_TRUE(scanLogLinesWith("linked to").empty());
    EXPECT_FALSE(addonAirportFound);
}

// A file that the list of the scan's files cannot name is not written: the
// next scan would take it for the user's.
TEST_F(AirportScanTest, ListThatCannotBeSavedIsLoggedAndNoFileWrittenWithoutIt) {
    // A folder that holds a file, in the way of every save of the list.
    fs::create_directories(folder() / "airports" / "addon_scan_files.txt.new");
    // A file inside the folder keeps that folder in place, so no save that goes through the .new
    // name can succeed.
    test::writeBytes(folder() / "airports" / "addon_scan_files.txt.new" / "in the way", "");
    addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
    gf_scanAddonAirports();

    // Both names as the log writes them: native paths relative to the working folder.
    const std::string list = test::nativePath("airports/addon_scan_files.txt");
    const std::string ekyt = test::nativePath("airports/my_thirdparty/EKYT.xml");
    EXPECT_FALSE(fs::exists(thirdparty("EKYT.xml")));
    const std::vector<std::string> scanLog = fileLines(folder() / "output" / "info" / "AirportsScanLog.txt");
    // The scan log reports the failed generation once, and the main log gives the reason.
    EXPECT_EQ(std::ranges::count(scanLog, "===> Generating " + ekyt + " did not succeed"), 1);
    EXPECT_EQ(logLinesWith("===> Could not save " + list + ", so " + ekyt + " is not written").size(), 1U);
    EXPECT_EQ(logLinesWith("===> Could not save " + list).size(), 3U) << "the start's, the file's, the end's";
}

// Forty packages hold EKYT, with 1001 to 1040 stands, and eight workers read them.
TEST_F(AirportScanTest, OneAirportInManyFilesGivesOneWholeStandFile) {
    maxWorkers = 8;
    for (int copy = 1; copy <= 40; ++copy) {
        addBgl(fs::path("Community") / ("somebody-ekyt-" + std::to_string(copy)) / "EKYT.bgl",
               makeBglAirport("EKYT", 1000 + copy));
    }
    // Whichever copy's stands end up in the file, num_parkpos must equal the number of stand ids
    // it holds; a mixed write would make the two differ.
    gf_scanAddonAirports();
    const test::GeneratedStandFile file(thirdparty("EKYT.xml"));
    ASSERT_TRUE(file.loaded);
    const std::size_t stands = file.standIds().size();
    EXPECT_EQ(file.parameter("num_parkpos"), std::to_string(stands));
    EXPECT_TRUE(logLinesWith("could not save").empty());
    EXPECT_TRUE(scanLogLinesWith("did not succeed").empty());
}

// A stand file or redirect of the user's in my_thirdparty, and an add-on of
// the same airport in two scenery files.
struct UsersFileCase {
    // Suffix of the test name, printed by PrintTo and returned by the name generator.
    std::string name;
    // The user's file name under my_thirdparty, possibly in a different case from the airport.
    std::string file;
    // The exact bytes, compared after each of the two scans.
    std::string content;
    std::string icao;
    // The Community folder holding both scenery files, removed before the second scan.
    std::string package;
};

// Prints the case's name, so a failing parameter is reported by name rather than as raw bytes.
void PrintTo(const UsersFileCase& c, std::ostream* out) { *out << c.name; }

class UsersOwnFile : public AirportScanTest, public testing::WithParamInterface<UsersFileCase> {
protected:
    // Top-level entry names of my_thirdparty in the iterator's order. They are only compared with
    // one-element lists, so the order does not matter.
    std::vector<std::string> thirdpartyEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(thirdparty(""))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

TEST_P(UsersOwnFile, IsKeptAndNoStandFileIsWrittenForItsAirport) {
    const UsersFileCase& c = GetParam();
    test::writeBytes(thirdparty(c.file), c.content);
    // Two scenery files for one airport, with 40 and 41 stands, in the same package.
    addBgl(fs::path("Community") / c.package / "scenery" / (c.icao + ".bgl"), makeBglAirport(c.icao, 40));
    addBgl(fs::path("Community") / c.package / "scenery" / (c.icao + "-apron.bgl"), makeBglAirport(c.icao, 41));
    gf_scanAddonAirports();

    EXPECT_EQ(text(thirdparty(c.file)), c.content);
    // my_thirdparty holds nothing but the user's file afterwards.
    EXPECT_EQ(thirdpartyEntries(), std::vector<std::string>{c.file}) << "neither a redirect nor a stand file";
    const std::vector<std::string> kept = logLinesWith("Kept the user's own ");
    ASSERT_EQ(kept.size(), 1U) << "one line, for two scenery files";
    // Windows finds the file under the name asked for, in whatever case.
    EXPECT_TRUE(platform::equalsIgnoringCase(kept[0], "===> Kept the user's own " +
                                                          test::nativePath("airports/my_thirdparty/" + c.file) +
                                                          ": no stand file written for " + c.icao))
        << kept[0];

    EXPECT_TRUE(logLinesWith("Warning: Scan has not found any add-on airports").empty()) << "it found one";

    // A second scan without the add-on leaves the user's file alone, since the scan never wrote
    // it.
    fs::remove_all(packages / "Community" / c.package);
    SCAN_AIRPORTS.value = true;
    gf_scanAddonAirports();
    EXPECT_EQ(text(thirdparty(c.file)), c.content) << "the add-on is gone, the file stays";
    EXPECT_EQ(thirdpartyEntries(), std::vector<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(
    StandFilesAndRedirects, UsersOwnFile,
    testing::Values(
        UsersFileCase{"StandFile", "EKYT.xml", "<parkpositions>mine</parkpositions>\r\n", "EKYT", "somebody-ekyt"},
        UsersFileCase{"Redirect", "EKYT.txt", "archive/thirdparty/Aerosoft/EKYT.xml\n", "EKYT", "somebody-ekyt"},
        UsersFileCase{"NameInOtherCase", "ekyt.xml", "<parkpositions>mine</parkpositions>", "EKYT", "somebody-ekyt"},
        // An archived airport: a redirect would shadow the user's file.
        UsersFileCase{"StandFileOfArchivedAirport", "LMML.xml", "<parkpositions>mine</parkpositions>", "LMML",
                      "vikingstudios-lmml"}),
    [](const testing::TestParamInfo<UsersFileCase>& test) { return test.param.name; });

// A file that a first scan wrote, which the user edits or not, and whose
// add-on stays or goes, before a second scan; the list of the first scan as
// this version writes it, or names only as an older version wrote it.
struct EarlierOutputCase {
    std::string name;
    std::string file;
    std::string package;
    // Whether the user appends a comment to the file between the scans.
    bool edited;
    // Whether the package stays in place for the second scan.
    bool addonStays;
    // Whether the list is cut down to file names, as an older version wrote it.
    bool namesOnlyList;
    // Whether the second scan must treat the file as the user's.
    bool keptAsUsers;
};

void PrintTo(const EarlierOutputCase& c, std::ostream* out) { *out << c.name; }

class EarlierScanOutput : public AirportScanTest, public testing::WithParamInterface<EarlierOutputCase> {};

TEST_P(EarlierScanOutput, IsTheScansWhileUnchangedAndTheUsersOnceEdited) {
    const EarlierOutputCase& c = GetParam();
    // EKYT.xml gives EKYT and LMML.txt gives LMML. LMML's 40 stands against 30 archived mean its
    // redirect is written too.
    const std::string icao = fs::path(c.file).stem().string();
    addBgl(fs::path("Community") / c.package / "scenery" / (icao + ".bgl"), makeBglAirport(icao, 40));
    gf_scanAddonAirports();
    ASSERT_TRUE(fs::exists(thirdparty(c.file)));
    std::string content = text(thirdparty(c.file));
    if (c.edited) {
        content += "<!-- my own -->\n";
        test::writeBytes(thirdparty(c.file), content);
    }
    // Each list line is cut at its first tab, keeping the name and dropping the rest of the line.
    if (c.namesOnlyList) {
        std::string names;
        for (const std::string& line : fileLines(folder() / "airports" / "addon_scan_files.txt")) {
            names += line.substr(0, line.find('\t')) + "\n";
        }
        test::writeBytes(folder() / "airports" / "addon_scan_files.txt", names);
    }
    if (!c.addonStays) {
        fs::remove_all(packages / "Community" / c.package);
    }
    SCAN_AIRPORTS.value = true;
    gf_scanAddonAirports();

    // An untouched file whose add-on stays is written again with the same bytes, while an edited
    // one is kept as the user's.
    if (c.keptAsUsers || c.addonStays) {
        EXPECT_EQ(text(thirdparty(c.file)), content) << (c.keptAsUsers ? "the user's" : "written again");
    } else {
        // The scan's own file, whose add-on is gone, is removed.
        EXPECT_FALSE(fs::exists(thirdparty(c.file)));
    }
    // The kept line appears only while the add-on is still found, because only then would a file
    // have been written.
    EXPECT_EQ(logLinesWith("Kept the user's own ").size(), c.keptAsUsers && c.addonStays ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    EditedOrNot, EarlierScanOutput,
    testing::Values(
        EarlierOutputCase{"EditedAddonStays", "EKYT.xml", "somebody-ekyt", true, true, false, true},
        EarlierOutputCase{"EditedAddonGone", "EKYT.xml", "somebody-ekyt", true, false, false, true},
        EarlierOutputCase{"EditedRedirectAddonGone", "LMML.txt", "vikingstudios-lmml", true, false, false, true},
        EarlierOutputCase{"UntouchedAddonStays", "EKYT.xml", "somebody-ekyt", false, true, false, false},
        EarlierOutputCase{"UntouchedAddonGone", "EKYT.xml", "somebody-ekyt", false, false, false, false},
        // An older version's list cannot tell an edited file.
        EarlierOutputCase{"EditedInOlderList", "EKYT.xml", "somebody-ekyt", true, false, true, false},
        EarlierOutputCase{"RedirectInOlderList", "LMML.txt", "vikingstudios-lmml", false, false, true, false}),
    [](const testing::TestParamInfo<EarlierOutputCase>& test) { return test.param.name; });

// A file named like a temporary of the scan ("<name>.new") in my_thirdparty
// when a scan starts: on a first scan, without a list, or after a scan whose
// list names EKYT.xml. Only the temporary of a listed file, which a scan
// killed while writing it leaves, is the scan's; every other is the user's.
struct TemporaryNameCase {
    std::string name;
    std::string file;
    // Whether a first scan ran and listed EKYT.xml before the file is placed.
    bool listNamesEkyt;
    // Whether the checked scan must remove the file.
    bool removed;
};

void PrintTo(const TemporaryNameCase& c, std::ostream* out) { *out << c.name; }

class FileNamedLikeATemporary : public AirportScanTest, public testing::WithParamInterface<TemporaryNameCase> {};

TEST_P(FileNamedLikeATemporary, IsTheUsersUnlessTheTemporaryOfAListedFile) {
    const TemporaryNameCase& c = GetParam();
    if (c.listNamesEkyt) {
        addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", makeBglAirport("EKYT", 2));
        gf_scanAddonAirports();
        ASSERT_TRUE(fs::exists(thirdparty("EKYT.xml")));
        fs::remove_all(packages / "Community" / "somebody-ekyt");  // nothing to write it again
        SCAN_AIRPORTS.value = true;
    }
    // Written after any first scan, so it is in place when the checked scan starts.
    const std::string content = "<parkpositions>";
    test::writeBytes(thirdparty(c.file), content);
    gf_scanAddonAirports();
    EXPECT_EQ(text(thirdparty(c.file)), c.removed ? "<none>" : content);
}

// Only EKYT.xml.new, the temporary of the listed EKYT.xml, is removed. The other names belong to
// no listed file, and capitals do not make a name the scan's.
INSTANTIATE_TEST_SUITE_P(
    WithAndWithoutList, FileNamedLikeATemporary,
    testing::Values(TemporaryNameCase{"UsersStandFileOnFirstScan", "EGLL.xml.new", false, false},
                    TemporaryNameCase{"UsersRedirectInCapitalsOnFirstScan", "LOWW.TXT.NEW", false, false},
                    TemporaryNameCase{"UsersStandFile", "EGLL.xml.new", true, false},
                    TemporaryNameCase{"UsersRedirectInCapitals", "LOWW.TXT.NEW", true, false},
                    TemporaryNameCase{"TemporaryOfUnlistedName", "LMML.xml.new", true, false},
                    TemporaryNameCase{"TemporaryOfListedFile", "EKYT.xml.new", true, true}),
    [](const testing::TestParamInfo<TemporaryNameCase>& test) { return test.param.name; });

}  // namespace
