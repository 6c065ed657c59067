#include "core/core_state.h"
#include "core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#endif

#include "core/format.h"
#include "core/run_flags.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/whole_match.h"

namespace {

using testing::ElementsAre;

// A global whose constructor logs: the log must work before main and
// whatever the order in which files build their globals.
const bool kLoggedFromGlobalConstructor = [] {
    gf_writeLog("from a global constructor");
    return true;
}();

TEST(LogFile, HeaderLineNamesTimeProgramVersionAndSimulators) {
    const test::LogCapture log;
    const auto text = test::readBytes(log.folder() / "Log.txt");
    EXPECT_THAT(text, test::MatchesWhole("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z][a-z] [0-9][0-9] "
                                         "[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9][0-9][0-9][0-9] \\(utc\\) "
                                         "Vantrel version 11\\.0\\.3 for MSFS 2020/2024\n"));
}

TEST(LogFile, WritersAddTheirPrefixesAndWholeLines) {
    EXPECT_TRUE(kLoggedFromGlobalConstructor);
    const test::LogCapture log;
    gf_writeLog("Could not find the AppData path");
    gf_writeLogPlain("exception in processLineSub: x");
    gf_writeLogIndented("QNH reader connected");
    gf_writeLogIfRunning("Parameter 'lfolder1' removed");
    EXPECT_THAT(log.lines(), ElementsAre("===> Could not find the AppData path", "exception in processLineSub: x",
                                         "          QNH reader connected", "Parameter 'lfolder1' removed"));
}

TEST(LogFile, WriteLogIfRunningIsSilentWhileTheRunCloses) {
    const test::LogCapture log;
    for (auto* flag : {&runStopRequested, &userCloseRequested}) {
        flag->store(true);
        gf_writeLogIfRunning("dropped");
        gf_writeLog("still written");
        flag->store(false);
    }
    EXPECT_THAT(log.lines(), ElementsAre("===> still written", "===> still written"));
}

TEST(LogFile, LinesBeforeOpeningAreLost) {
    const test::TempFolder folder;
    const test::WorkingFolder working(folder.path());
    gf_writeLogPlain("before the log of this start");
    gf_openLogFile();
    const auto text = test::readBytes(folder / "Log.txt");
    EXPECT_EQ(text.find("before the log"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(LogFile, EachStartKeepsTheTwoPreviousLogs) {
    const test::TempFolder folder;
    const test::WorkingFolder working(folder.path());
    gf_openLogFile();
    gf_writeLogPlain("first start");
    EXPECT_FALSE(std::filesystem::exists(folder / "Log0.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Log00.txt"));
    gf_openLogFile();
    gf_writeLogPlain("second start");
    gf_openLogFile();
    gf_writeLogPlain("third start");

    const auto lastLine = [&folder](const char* name) {
        auto text = test::readBytes(folder / name);
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    };
    EXPECT_EQ(lastLine("Log00.txt"), "first start");
    EXPECT_EQ(lastLine("Log0.txt"), "second start");
    EXPECT_EQ(lastLine("Log.txt"), "third start");
}

TEST(LogFile, RotationLeavesAPathWithoutDotAlone) {
    const test::TempFolder folder;
    test::writeBytes(folder / "Log", "old");
    gf_rotateLogFiles(folder.path() / "Log");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(LogFile, OpeningFailsClearlyWhenLogTxtCannotBeWritten) {
    const test::TempFolder folder;
    const test::WorkingFolder working(folder.path());
#ifdef _WIN32
    // Another program holds Log.txt open and lets nobody else write to it.
    test::writeBytes(folder / "Log.txt", "held\n");
    const int held = ::_wsopen((folder / "Log.txt").c_str(), _O_RDONLY, _SH_DENYWR);
    ASSERT_GE(held, 0);
#else
    // Log.txt leads into a folder that does not exist (a folder's permissions
    // would not stop root).
    std::filesystem::create_symlink(folder / "missing" / "Log.txt", folder / "Log.txt");
#endif
    std::string failure = "no exception";
    try {
        gf_openLogFile();
    } catch (const std::runtime_error& error) {
        failure = error.what();
    }
#ifdef _WIN32
    ::_close(held);
#endif
    EXPECT_EQ(failure, "Failed to write file Log.txt");
}

// A detached thread may still log while the process exits and its globals
// are destroyed; the log must outlive them.
TEST(LogFileDeathTest, DetachedThreadLogsWhileTheProcessExits) {
    const test::TempFolder folder;
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder.path());
            gf_openLogFile();
            std::thread([] {
                for (;;) {
                    gf_writeLog("detached thread still logging");
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The clock of the repeated lines, moved by the tests.
std::chrono::steady_clock::time_point testLogTime;

// Log.txt with the tests' clock in place.
class LogRepeats : public testing::Test {
protected:
    LogRepeats() { gf_setLogClock([] { return testLogTime; }); }
    static void advance(std::chrono::milliseconds duration) { testLogTime += duration; }

    const test::LogCapture log;
};

TEST_F(LogRepeats, ALineRepeatedWithinASecondIsHeldBackAndCounted) {
    for (int count = 0; count < 5; ++count) {
        gf_writeLogPlain("exception in processLineSub: lat:x");
    }
    gf_writeLog("exception in processLineSub: lat:x");  // another line: its prefix differs
    gf_writeLogPlain("no airport file found");
    advance(std::chrono::milliseconds{999});
    gf_writeLogPlain("exception in processLineSub: lat:x");
    advance(std::chrono::milliseconds{1});
    gf_writeLogPlain("exception in processLineSub: lat:x");
    gf_writeLogPlain("exception in processLineSub: lat:x");
    advance(std::chrono::seconds{1});
    gf_writeLogPlain("no airport file found");  // nothing held back
    EXPECT_THAT(log.lines(), ElementsAre("exception in processLineSub: lat:x",
                                         "===> exception in processLineSub: lat:x", "no airport file found",
                                         "exception in processLineSub: lat:x [5 more held back]",
                                         "no airport file found"));
}

TEST_F(LogRepeats, ManyDifferentLinesLetTheHeldBackCountsOut) {
    gf_writeLogPlain("repeated");
    gf_writeLogPlain("repeated");
    advance(std::chrono::seconds{1});
    for (int index = 0; index < 2000; ++index) {
        gf_writeLogPlain("line " + std::to_string(index));
    }
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "repeated [1 more held back]"), 1);
    EXPECT_EQ(lines.size(), 2002U);
}

// Limited lines of three kinds within one second and the next: the first
// three of each kind are written, then one count line for each kind with
// lines left out, when the second has ended.
TEST_F(LogRepeats, LimitedLinesAreWrittenThreeOfAKindASecondAndTheRestCounted) {
    for (int index = 0; index < 10; ++index) {
        gf_writeLogPlainLimited("no QNH {}", index);
    }
    gf_writeLogPlain("not limited");
    for (int index = 0; index < 5; ++index) {
        gf_writeLogLimited("QNH string parse error: {} in {}", "hPa", index);
        gf_writeLogIfRunningLimited("buffer overrun: {} bytes", 16384 + index);
    }
    advance(std::chrono::milliseconds{999});
    gf_writeLogPlainLimited("no QNH {}", 10);
    gf_writeLogLeftOutCounts();  // the second has not ended yet
    advance(std::chrono::milliseconds{1});
    gf_writeLogLeftOutCounts();
    for (int index = 11; index < 15; ++index) {
        gf_writeLogPlainLimited("no QNH {}", index);
    }
    advance(std::chrono::seconds{1});
    gf_writeLogPlain("next");  // any line writes the counts that are due
    EXPECT_THAT(log.lines(),
                ElementsAre("no QNH 0", "no QNH 1", "no QNH 2", "not limited", "===> QNH string parse error: hPa in 0",
                            "buffer overrun: 16384 bytes", "===> QNH string parse error: hPa in 1",
                            "buffer overrun: 16385 bytes", "===> QNH string parse error: hPa in 2",
                            "buffer overrun: 16386 bytes",
                            "===> 2 more lines like \"QNH string parse error: {} in {}\" left out",
                            "===> 2 more lines like \"buffer overrun: {} bytes\" left out",
                            "===> 8 more lines like \"no QNH {}\" left out", "no QNH 11", "no QNH 12", "no QNH 13",
                            "===> 1 more line like \"no QNH {}\" left out", "next"));
}

// A flood of 40 s touches at most 41 seconds. The largest lines (a datagram
// of 16383 bytes quoted twice) come in five kinds and the overrun lines in a
// sixth, a few hundred a second: whatever their rate, the limits let only a
// few of them through each second, whole, and the log grows by less than
// 8 MB.
TEST_F(LogRepeats, AFloodOfLargeLimitedLinesAddsLessThan8MbIn41Seconds) {
    const std::string datagram(16383, 'q');
    const std::function<void(int)> kinds[] = {
        [&](int index) { gf_writeLogPlainLimited("no QNH {}{}{}", datagram, datagram, index); },
        [&](int index) { gf_writeLogLimited("QNH string parse error: {} in {}{}", datagram, datagram, index); },
        [&](int index) { gf_writeLogPlainLimited("? Strange QNH {} found in {}{}", index, datagram, datagram); },
        [&](int index) { gf_writeLogPlainLimited("Exception {}, in {}{}", datagram, datagram, index); },
        [&](int index) { gf_writeLogPlainLimited("exception in processLineSub: {}{}{}", datagram, datagram, index); },
        [&](int index) { gf_writeLogIfRunningLimited("buffer overrun: {} bytes", index); },
    };
    constexpr int kSeconds = 41;
    constexpr int kLinesPerKindAndSecond = 50;
    const auto sizeBefore = std::filesystem::file_size(log.folder() / "Log.txt");
    int index = 0;
    for (int second = 0; second < kSeconds; ++second) {
        for (int line = 0; line < kLinesPerKindAndSecond; ++line) {
            for (const auto& kind : kinds) {
                kind(index++);
            }
        }
        advance(std::chrono::seconds{1});
    }
    gf_writeLogLeftOutCounts();
    EXPECT_LT(std::filesystem::file_size(log.folder() / "Log.txt") - sizeBefore, 8'000'000U);

    // Every line is written whole (each quotes the datagram twice) or
    // counted.
    std::uint64_t written = 0;
    std::uint64_t leftOut = 0;
    for (const std::string& line : log.lines()) {
        unsigned long long count = 0;
        if (std::sscanf(line.c_str(), "===> %llu more line", &count) == 1) {
            leftOut += count;
        } else {
            EXPECT_TRUE(line.ends_with(" bytes") || line.size() > 2 * datagram.size()) << line.size();
            ++written;
        }
    }
    EXPECT_EQ(written + leftOut, static_cast<std::uint64_t>(index));
    EXPECT_GE(written, static_cast<std::uint64_t>(kSeconds * 4));
}

// Log.txt of a third start, with a small cap, and the logs of the two starts
// before.
class LogCap : public testing::Test {
protected:
    static constexpr std::uintmax_t kCapBytes = 64 * 1024;

    LogCap() {
        gf_writeLogPlain("first start");
        gf_openLogFile();
        gf_writeLogPlain("second start");
        gf_openLogFile();
        gf_setLogSizeCap(kCapBytes);
        log0 = test::readBytes(log.folder() / "Log0.txt");
        log00 = test::readBytes(log.folder() / "Log00.txt");
    }
    ~LogCap() override { gf_setLogSizeCap(0); }

    std::string current() const { return test::readBytes(log.folder() / "Log.txt"); }
    // 1005 bytes with its line end.
    static std::string numberedLine(int index, char filler) {
        return fmtlib::format("{:04}{}", index, std::string(1000, filler));
    }

    // Writes numbered lines until Log.txt is cut, and
    // expects it to hold the start-up section, the cap line counting what
    // went since, and the line that reached the cap.
    void writeUntilCutAndExpectStartUpKept(const std::string& startUp) {
        for (int index = 0; index < 1000; ++index) {
            const auto sizeBefore = std::filesystem::file_size(log.folder() / "Log.txt");
            const std::string line = numberedLine(index, 'x');
            gf_writeLogPlain(line);
            if (std::filesystem::file_size(log.folder() / "Log.txt") < sizeBefore) {
                EXPECT_LE(sizeBefore, kCapBytes);
                EXPECT_EQ(current(), fmtlib::format("{}===> Log.txt reached its cap of 65536 bytes: the {} bytes "
                                                   "logged after its start-up were left out\n{}\n",
                                                   startUp, sizeBefore - startUp.size(), line));
                return;
            }
        }
        ADD_FAILURE() << "Log.txt was never cut";
    }

    const test::LogCapture log;
    std::string log0;
    std::string log00;
};

TEST_F(LogCap, AtItsCapLogTxtKeepsItsStartUpSectionAndTheEarlierLogsStay) {
    gf_writeLogPlain("start-up line");
    gf_markLogStartUpEnd();
    const std::string startUp = current();
    gf_writeLogPlain("main loop line");
    writeUntilCutAndExpectStartUpKept(startUp);
    gf_markLogStartUpEnd();  // a later run changes nothing
    writeUntilCutAndExpectStartUpKept(startUp);
    EXPECT_THAT(log0, testing::EndsWith("second start\n"));
    EXPECT_THAT(log00, testing::EndsWith("first start\n"));
    EXPECT_EQ(test::readBytes(log.folder() / "Log0.txt"), log0);
    EXPECT_EQ(test::readBytes(log.folder() / "Log00.txt"), log00);
}

// Before the start-up ends, a cut keeps the lines that fit a quarter of
// the cap.
TEST_F(LogCap, BeforeTheStartUpEndsACutKeepsAHeadOfAQuarterOfTheCap) {
    std::string head = current();
    for (int index = 0; head.size() + 1005 <= kCapBytes / 4; ++index) {
        const std::string line = numberedLine(index, 'h');
        gf_writeLogPlain(line);
        head += line + "\n";
    }
    writeUntilCutAndExpectStartUpKept(head);
    EXPECT_EQ(test::readBytes(log.folder() / "Log0.txt"), log0);
}

}  // namespace
