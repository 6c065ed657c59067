// Text and paths: users' names and folders hold any letters, and every one
// of them reaches the file system and comes back as it was written.

#include "platform/os/path_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/windows_paths.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Names of users and of their folders: Windows-1252 letters, letters outside
// it (Polish, Cyrillic, Japanese) and one outside the Basic Multilingual
// Plane, which UTF-16 writes as a surrogate pair.
const std::vector<std::string> kNames = {
    "Jürgen", "François", "Łukasz Дмитрий", "田中", "MSFS Łódź 田中", "Pilot 🛫",
};

TEST(PathText, NamesReachTheFileSystemAndComeBackWhole) {
    const test::TempFolder temp;
    for (const std::string& name : kNames) {
        EXPECT_EQ(platform::utf8FromPath(platform::pathFromUtf8(name)), name);
        const fs::path folder = temp.path() / platform::pathFromUtf8(name);
        fs::create_directory(folder);
        std::ofstream(folder / "parameters.xml") << name;
    }
    std::vector<std::string> listed;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.path())) {
        const std::string name = platform::utf8FromPath(entry.path().filename());
        listed.push_back(name);
        std::string content;
        std::getline(std::ifstream(entry.path() / "parameters.xml"), content);
        EXPECT_EQ(content, name);
    }
    std::ranges::sort(listed);
    std::vector<std::string> expected = kNames;
    std::ranges::sort(expected);
    EXPECT_EQ(listed, expected);
}

TEST(PathText, WindowsPathTextsWithAnyLettersAreFound) {
    const test::TempFolder temp;
    fs::create_directories(temp / "MSFS Łódź 田中/Packages/Community");
    const std::string text = platform::utf8FromPath(temp.path()) + "\\MSFS Łódź 田中\\packages\\COMMUNITY";
    const fs::path found = platform::windowsPath(text);
    EXPECT_TRUE(fs::is_directory(found)) << text;
    // Spelled as on disk, or where the file system compares names without
    // regard to case (as Windows' do) maybe as in the text.
    EXPECT_TRUE(platform::equalsIgnoringCase(platform::genericUtf8FromPath(found),
                                             platform::genericUtf8FromPath(temp / "MSFS Łódź 田中/Packages/Community")))
        << platform::utf8FromPath(found);
}

// Windows keeps names in UTF-16; here they are bytes, which need no
// conversion and take any byte.
TEST(PathText, TextThatIsNoUtf8NamesNoFileOnWindowsAndIsKeptHere) {
    const std::string latin1 = "J\xFCrgen";
    if constexpr (fs::path::preferred_separator == '\\') {
        EXPECT_EQ(platform::pathFromUtf8("Łukasz").native(), std::wstring(L"\u0141ukasz"));
        EXPECT_EQ(platform::pathFromUtf8("🛫").native(), std::wstring(L"\xD83D\xDEEB"));
        EXPECT_EQ(platform::pathFromUtf8(latin1).native(), std::wstring(L"J\xFFFDrgen"));
        EXPECT_EQ(platform::utf8FromPath(fs::path(std::wstring{L'J', wchar_t(0xD83D), L'x'})), "J\uFFFDx");
    } else {
        EXPECT_EQ(platform::pathFromUtf8(latin1).native(), latin1);
        EXPECT_EQ(platform::utf8FromPath(fs::path(latin1)), latin1);
    }
}

}  // namespace
