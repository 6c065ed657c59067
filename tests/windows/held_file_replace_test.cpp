// Whole-file replaces while another program holds the file, or the file it
// is made from, open for a moment, as an antivirus scanner, a sync client, a
// backup tool or an editor does: Windows refuses the rename (or the copy)
// meanwhile, and the replace tries again for about 2 s. A file held longer
// fails as any failed replace does, the old file left whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "core/settings.h"
#include "core/text_files.h"
#include "platform/os/file_copy.h"
#include "platform/os/file_rename.h"
#include "platform/os/held_file_retry_windows.h"
#include "support/settings_file_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Others may read and write the file, but not rename, replace or delete it:
// how scanners and sync clients open a file.
constexpr DWORD kNoSharedDeletion = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Others may only read the file: an editor or a backup tool.
constexpr DWORD kSharedReadingOnly = FILE_SHARE_READ;
// Nobody else may open the file.
constexpr DWORD kNothingShared = 0;

// Another program's hold on an existing file: open for reading with the given
// sharing until released, and at the latest until the object goes.
class HeldFile {
public:
    HeldFile(const fs::path& path, DWORD sharing)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr)) {}
    ~HeldFile() {
        if (releaser_.joinable()) {
            releaser_.join();
        }
        close();
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes the file once the delay has passed, on a thread of its own.
    void releaseAfter(std::chrono::milliseconds delay) {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            close();
        });
    }

private:
    void close() {
        const HANDLE handle = handle_.exchange(INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }

    std::atomic<HANDLE> handle_;
    std::thread releaser_;
};

// One of the program's whole-file replaces on files of the test's folder:
// the file it replaces (holding `oldPart` before), the file it is made from
// (the temporary it writes, or the copy's source), and the replace, after
// which the target holds `newPart`.
struct Replacement {
    fs::path target;
    fs::path source;
    std::string oldPart;
    std::string newPart;
    std::function<void()> replace;
};

// gf_replaceFileText: "<path>.new", then renamed over the path.
Replacement lf_textReplacement(const fs::path& folder) {
    const fs::path target = folder / "my_park_airports.txt";
    test::writeBytes(target, "old text\n");
    return {target, fs::path(target) += ".new", "old text", "new text",
            [target] { gf_replaceFileText("new text\n", target); }};
}

// A setting's save: parameters.xml written as parameters.xml.tmp, then
// renamed over it.
Replacement lf_settingReplacement(const fs::path& parametersFile) {
    fs::create_directories(parametersFile.parent_path());
    test::writeBytes(parametersFile, R"(<parameters><parameter name="RANGE" value="40"/></parameters>)");
    return {parametersFile, test::withSuffix(parametersFile, ".tmp"), R"(value="40")", R"(value="80")", [] {
                RANGE.value = 80;
                RANGE.save();
            }};
}

// A kept copy (parameters.xml.bad, a learned airport's *.0.xml, the log's
// backups): copied over the older copy.
Replacement lf_copyReplacement(const fs::path& folder) {
    const fs::path source = folder / "EDDF.xml";
    const fs::path target = folder / "EDDF.0.xml";
    test::writeBytes(source, "new copy");
    test::writeBytes(target, "old copy");
    return {target, source, "old copy", "new copy",
            [source, target] { EXPECT_FALSE(platform::copyFileReplacing(source, target)); }};
}

enum class Make { text, setting, copy };
enum class Held { target, source };

struct HeldCase {
    const char* name;
    Make make;
    Held held;
    DWORD sharing;
};

// The case's name in place of its bytes in the test's listing.
void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class HeldFileReplace : public test::SettingsFileTest, public testing::WithParamInterface<HeldCase> {
protected:
    Replacement replacement(Make make) const {
        if (make == Make::setting) {
            return lf_settingReplacement(path);
        }
        return make == Make::text ? lf_textReplacement(log.folder().path()) : lf_copyReplacement(log.folder().path());
    }
};

// The file is held for 300 ms: the replace waits it out and the target
// holds the new file.
TEST_P(HeldFileReplace, FileHeldForAMomentIsReplacedOnceLetGo) {
    const HeldCase& c = GetParam();
    const Replacement replacement = this->replacement(c.make);
    const fs::path& heldPath = c.held == Held::target ? replacement.target : replacement.source;
    if (!fs::exists(heldPath)) {
        test::writeBytes(heldPath, "");  // the temporary, there before the replace writes it
    }
    HeldFile held(heldPath, c.sharing);
    ASSERT_TRUE(held.held()) << heldPath;
    held.releaseAfter(300ms);
    replacement.replace();
    EXPECT_THAT(test::readBytes(replacement.target), HasSubstr(replacement.newPart));
}

const HeldCase kHeldCases[] = {
    {"text_target", Make::text, Held::target, kNoSharedDeletion},
    {"text_temporary", Make::text, Held::source, kNoSharedDeletion},
    {"setting_target", Make::setting, Held::target, kNoSharedDeletion},
    {"setting_temporary", Make::setting, Held::source, kNoSharedDeletion},
    {"copy_target", Make::copy, Held::target, kSharedReadingOnly},
    {"copy_source", Make::copy, Held::source, kNothingShared},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeldFileReplace, testing::ValuesIn(kHeldCases),
                         [](const testing::TestParamInfo<HeldCase>& param) { return std::string(param.param.name); });

using HeldLongerFileReplace = test::SettingsFileTest;

// A target held throughout: the replace gives up after trying for about 2 s
// (so not at once) and fails as it did before it tried again: false, or the
// save's failure logged, the old file whole and no temporary left.
TEST_F(HeldLongerFileReplace, TextFailsLeavingTheOldFileAndNoTemporary) {
    const Replacement replacement = lf_textReplacement(log.folder().path());
    HeldFile held(replacement.target, kNoSharedDeletion);
    ASSERT_TRUE(held.held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(gf_replaceFileText("new text\n", replacement.target));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(test::readBytes(replacement.target), "old text\n");
    EXPECT_FALSE(fs::exists(replacement.source));
}

TEST_F(HeldLongerFileReplace, SettingFailsLeavingTheOldFileAndNoTemporary) {
    const Replacement replacement = lf_settingReplacement(path);
    HeldFile held(replacement.target, kNoSharedDeletion);
    ASSERT_TRUE(held.held());
    const auto start = std::chrono::steady_clock::now();
    replacement.replace();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_THAT(log.lines(), ElementsAre("RANGE=80", "Saving '" + path.string() + "' failed"));
    EXPECT_THAT(test::readBytes(path), HasSubstr(replacement.oldPart));
    EXPECT_THAT(test::readBytes(path), Not(HasSubstr(replacement.newPart)));
    EXPECT_FALSE(fs::exists(replacement.source));
}

// A rename that fails, at once or after its tries again, fails with the
// error std::filesystem::rename gives for it, which the messages name (a
// setting's failed save shows it in the message line).
TEST(RenameReplacing, FailsWithTheErrorOfTheToolchainsRename) {
    const test::TempFolder folder;
    const fs::path source = folder / "list.txt.new";
    const fs::path target = folder / "list.txt";
    const struct {
        const char* name;
        fs::path held;
        fs::path to;
    } cases[] = {
        {"target held", target, target},
        {"source held", source, target},
        {"folder missing", {}, folder / "missing" / "list.txt"},
    };
    for (const auto& c : cases) {
        test::writeBytes(source, "new");
        test::writeBytes(target, "old");
        std::optional<HeldFile> held;
        if (!c.held.empty()) {
            held.emplace(c.held, kNoSharedDeletion);
            ASSERT_TRUE(held->held()) << c.name;
        }
        std::error_code runtimeError;
        fs::rename(source, c.to, runtimeError);
        ASSERT_TRUE(runtimeError) << c.name;
        EXPECT_EQ(platform::renameReplacing(source, c.to), runtimeError) << c.name;
    }
}

// Only a file held by another program is worth a second try: a missing
// folder or a full disk fails at once.
TEST(RetryWhileFileHeld, OnlyAFileHeldByAnotherProgramIsTriedAgain) {
    const std::pair<DWORD, bool> cases[] = {{ERROR_SHARING_VIOLATION, true},
                                            {ERROR_LOCK_VIOLATION, true},
                                            {ERROR_ACCESS_DENIED, true},
                                            {ERROR_PATH_NOT_FOUND, false},
                                            {ERROR_DISK_FULL, false}};
    for (const auto& [error, triedAgain] : cases) {
        int runs = 0;
        const DWORD result = platform::retryWhileFileHeld([&runs, error = error] {
            ++runs;
            if (runs > 1) {
                return TRUE;
            }
            ::SetLastError(error);
            return FALSE;
        });
        EXPECT_EQ(result, triedAgain ? ERROR_SUCCESS : error) << error;
        EXPECT_EQ(runs, triedAgain ? 2 : 1) << error;
    }
}

}  // namespace
