// The add-on airport scan killed at each step of its work on the disk: the
// scan runs in a child process that is killed (SIGKILL, as the system or a
// power cut ends the program) just before its n-th rename or removal of a
// file, for n = 1, 2, ... until a scan runs to its end. Every rename and
// removal of the scan is such a step: the files written whole under a
// temporary name and renamed into place, the list of the scan's files
// replaced whole, the previous scan's files removed. After each kill the
// next scan must know every file the scans wrote as theirs, and leave the
// user's own alone.

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core_state.h"
#include "core/settings.h"
#include "core/worker_slots.h"
#include "scanner/addon_airport_scan.h"
#include "scanner/support/airport_scan_fixture.h"

namespace {

namespace fs = std::filesystem;

// The step at which the process is killed: 0 for none (every process but
// the killed scan's), and the steps taken so far.
std::atomic<int> killAtStep{0};
std::atomic<int> stepsTaken{0};

void lf_takeStep() {
    if (killAtStep != 0 && ++stepsTaken == killAtStep) {
        ::kill(::getpid(), SIGKILL);
        for (;;) {
            ::pause();
        }
    }
}

template <class Function>
Function* lf_realFunction(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The C library's rename and remove, with a step before each; the file
// system of the C++ library renames and removes through them.
extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* const real = lf_realFunction<int(const char*, const char*)>("rename");
    lf_takeStep();
    return real(from, to);
}

extern "C" int remove(const char* path) noexcept {
    static auto* const real = lf_realFunction<int(const char*)>("remove");
    lf_takeStep();
    return real(path);
}

namespace {

class KilledScan : public test::AirportScanTest {
protected:
    // The add-ons, with a stand count that makes their files differ from
    // one scan to the next: a stand file of an unknown publisher, and a
    // redirect and a stand file of an archived airport.
    void installAddons(int standCount) const {
        addBgl("Community/somebody-ekyt/scenery/EKYT.bgl", test::makeBglAirport("EKYT", standCount));
        addBgl("Community/vikingstudios-lmml/scenery/LMML.bgl", test::makeBglAirport("LMML", standCount));
    }
    void uninstallAddons() const {
        fs::remove_all(packages / "Community" / "somebody-ekyt");
        fs::remove_all(packages / "Community" / "vikingstudios-lmml");
    }

    static void scan() {
        SCAN_AIRPORTS.value = true;
        gf_scanAddonAirports();
    }

    // A scan in a child process, killed before its step-th step; false when
    // it ran to its end before that step.
    static bool scanKilledAtStep(int step) {
        const pid_t child = ::fork();
        if (child == 0) {
            killAtStep = step;
            scan();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::vector<std::string> thirdpartyEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(thirdparty(""))) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    const fs::path airports = folder() / "airports";
    const fs::path airportsBeforeKill = folder() / "airports-before";
};

TEST_F(KilledScan, LeavesNoFileThatTheNextScanTakesForTheUsers) {
    maxWorkers = 1;  // the steps come in one order
    const std::string usersOwn = "<parkpositions>mine</parkpositions>";
    test::writeBytes(thirdparty("EGTK.xml"), usersOwn);
    installAddons(40);
    scan();
    ASSERT_TRUE(fs::exists(thirdparty("EKYT.xml")));
    ASSERT_TRUE(fs::exists(thirdparty("LMML.txt")));
    ASSERT_TRUE(fs::exists(thirdparty("LMML.xml")));
    fs::copy(airports, airportsBeforeKill, fs::copy_options::recursive);

    int step = 1;
    for (; step < 200; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        fs::remove_all(airports);
        fs::copy(airportsBeforeKill, airports, fs::copy_options::recursive);
        installAddons(41);
        const bool killed = scanKilledAtStep(step);

        // The next start's scan, after the add-ons were uninstalled: every
        // file the scans wrote is theirs to remove.
        uninstallAddons();
        const std::size_t keptBefore = logLinesWith("Kept the user's own").size();
        scan();
        EXPECT_EQ(logLinesWith("Kept the user's own").size(), keptBefore);
        EXPECT_EQ(thirdpartyEntries(), std::vector<std::string>{"EGTK.xml"}) << "nor a temporary file left";
        EXPECT_EQ(text(thirdparty("EGTK.xml")), usersOwn);
        if (!killed || HasFailure()) {
            break;
        }
    }
    EXPECT_GT(step, 10) << "the scan was killed at each of its steps";
}

}  // namespace
