/*
 * Checks the data file encryption end to end: an external encryption tool, run as a child process,
 * writes encrypted files that gf_streamDecrypt and gf_decryptStream must turn back into the exact
 * plain bytes. Each fixture test works in its own LogCapture folder, so files and log lines from
 * one test never reach another. Failure cases check that decryption leaves no plain file, even
 * where an older one was, and logs each failure with its reason and the input path. The build's
 * own encrypted data files are also checked against the sample XML in the source tree.
 */
#include "core/data_decryption.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "core/data_file_format.h"
#include "liveries/liveries_state.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using testing::ElementsAre;

// The stored layout implied by the round-trip sizes is a 24-byte header, then chunks of up to 4096
// plain bytes, each stored with 17 extra bytes; so 4097 plain bytes take 24 + 4097 + 2 * 17 = 4155
// bytes.
constexpr std::size_t kHeaderBytes = 24;
// One full stored chunk; cutting a file after the header plus this length keeps exactly its first
// chunk.
constexpr std::size_t kStoredChunkBytes = 4096 + 17;

// Runs the encryption tool with the arguments, its errors unseen; its exit status.
int lf_runEncryptTool(std::vector<std::string> arguments) {
    // The tool's path comes from the build directory, so these tests need the tool built.
    arguments.insert(arguments.begin(), VANTREL_BINARY_DIR "/tools/encrypt/vantrel-encrypt");
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    test::ChildProcess tool(arguments, -1, -1, quiet);
    ::close(quiet);
    // A run that gives no exit status within the minute yields -1, which no expected status
    // matches.
    return tool.waitForExit(std::chrono::minutes(1)).value_or(-1);
}

std::string lf_randomBytes(std::size_t count) {
    // Seeded with the count, so a given size yields the same bytes on every run and a failing case
    // reproduces.
    std::mt19937 engine(static_cast<std::mt19937::result_type>(count));
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(engine));
    }
    return bytes;
}

class DataDecryption : public testing::Test {
protected:
    test::LogCapture log_;
    // log_ is declared first, so its folder exists before these members, initialised in
    // declaration order, build their paths in it.
    std::filesystem::path plain_ = log_.folder() / "dbase.xml";
    std::filesystem::path encrypted_ = log_.folder() / "dbase.enc";
    std::filesystem::path decrypted_ = log_.folder() / "decrypted.xml";

    // Encrypts the bytes with the tool; the encrypted file's bytes.
    std::string encrypt(const std::string& bytes) {
        test::writeBytes(plain_, bytes);
        // EXPECT rather than ASSERT, so a failing tool still lets the test go on and read whatever
        // file is there.
        EXPECT_EQ(lf_runEncryptTool({plain_.string(), encrypted_.string()}), 0);
        return test::readBytes(encrypted_);
    }
};

TEST_F(DataDecryption, RoundTripsThroughTheToolForEveryChunkLayout) {
    // plain size, number of stored chunks (the last one tagged final)
    const std::array<std::pair<std::size_t, std::size_t>, 6> cases{
        {{0, 1}, {1, 1}, {4096, 1}, {4097, 2}, {8192, 2}, {1'000'003, 245}}};
    for (const auto& [size, chunks] : cases) {
        SCOPED_TRACE(size);
        const std::string bytes = lf_randomBytes(size);
        const std::string stored = encrypt(bytes);
        EXPECT_EQ(stored.size(), kHeaderBytes + size + chunks * 17);
        EXPECT_TRUE(gf_streamDecrypt(encrypted_, decrypted_));
        EXPECT_EQ(test::readBytes(decrypted_), bytes);
    }
    // A successful decryption writes no log line.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(DataDecryption, FailuresLeaveNoPlainFile) {
    const std::string stored = encrypt(lf_randomBytes(4097));
    std::string damaged = stored;
    // Offset 124 lies in the first stored chunk after the 24-byte header, so one flipped bit there
    // must make that chunk fail to decrypt.
    damaged[kHeaderBytes + 100] ^= 0x01;
    // input bytes, error text
    const std::array<std::pair<std::string, std::string>, 6> cases{{
        {damaged, "Decryption failed"},
        {stored.substr(0, kHeaderBytes + kStoredChunkBytes), "Input ends without its final chunk"},
        {stored.substr(0, kHeaderBytes), "Input ends without its final chunk"},
        {stored.substr(0, stored.size() - 1), "Decryption failed"},
        {stored.substr(0, 10), "Input ends inside the stream header"},
        {"", "Input ends inside the stream header"},
    }};
    std::vector<std::string> expectedLog;
    for (const auto& [input, error] : cases) {
        SCOPED_TRACE(error);
        test::writeBytes(encrypted_, input);
        // Written before each case, so the check below proves a failure removes an earlier plain
        // file rather than merely not creating one.
        test::writeBytes(decrypted_, "an older plain file");
        EXPECT_FALSE(gf_streamDecrypt(encrypted_, decrypted_));
        EXPECT_FALSE(std::filesystem::exists(decrypted_));
        // Every failure logs the same prefix, the reason and the input path, one line per case in
        // case order.
        expectedLog.push_back("gf_streamDecrypt exception: " + error + ": " + encrypted_.string());
    }
    EXPECT_EQ(log_.lines(), expectedLog);
}

// Two readers decrypt the registration codes at start: a damaged file is
// named in one log line; once it changes (a new download) a failure is
// logged again.
TEST_F(DataDecryption, AFileThatFailsAgainUnchangedIsLoggedOnce) {
    const std::filesystem::path regcodes = log_.folder() / "AIG-regcodes.enc";
    const std::string stored = encrypt(lf_randomBytes(5000));
    // One byte short, so the final chunk fails to decrypt.
    test::writeBytes(regcodes, stored.substr(0, stored.size() - 1));
    EXPECT_FALSE(gf_streamDecrypt(regcodes, decrypted_));
    EXPECT_FALSE(gf_streamDecrypt(regcodes, decrypted_));
    // New contents, two bytes short, count as a changed file, so this failure is logged again.
    test::writeBytes(regcodes, stored.substr(0, stored.size() - 2));
    EXPECT_FALSE(gf_streamDecrypt(regcodes, decrypted_));
    const std::string line = "gf_streamDecrypt exception: Decryption failed: " + regcodes.string();
    // Three failures give two log lines: the second failure, on unchanged contents, is not logged.
    EXPECT_THAT(log_.lines(), ElementsAre(line, line));
}

TEST_F(DataDecryption, AWrongKeyFailsOnTheFirstChunk) {
    encrypt("<dbase/>");
    std::array<std::uint8_t, 32> otherKey{};
    otherKey[0] = 1;
    try {
        // The failure surfaces as a runtime_error whose text names the input file.
        gf_decryptStream(otherKey, encrypted_, decrypted_);
        FAIL() << "decrypted with a wrong key";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Decryption failed: " + encrypted_.string());
    }
    // The same file decrypts with kDataFileKey, so the failure above comes from the key alone.
    gf_decryptStream(kDataFileKey, encrypted_, decrypted_);
    EXPECT_EQ(test::readBytes(decrypted_), "<dbase/>");
}

TEST_F(DataDecryption, AMissingInputRemovesAnOlderPlainFile) {
    test::writeBytes(decrypted_, "an older plain file");
    // A missing input still removes the older plain file at the destination.
    EXPECT_FALSE(gf_streamDecrypt(log_.folder() / "missing.enc", decrypted_));
    EXPECT_FALSE(std::filesystem::exists(decrypted_));
    encrypt("x");
    // A destination folder that does not exist fails when opening the output, logged with the
    // output path.
    EXPECT_FALSE(gf_streamDecrypt(encrypted_, log_.folder() / "no folder" / "x.xml"));
    EXPECT_THAT(log_.lines(),
                ElementsAre("gf_streamDecrypt exception: Could not open input file: " +
                                (log_.folder() / "missing.enc").string(),
                            "gf_streamDecrypt exception: Could not open output file: " +
                                (log_.folder() / "no folder" / "x.xml").string()));
}

TEST_F(DataDecryption, TheBuildsDataFilesDecryptToTheSampleData) {
    for (const char* name : {"dbase", "AIG-regcodes"}) {
        SCOPED_TRACE(name);
        // Encrypted files the build puts in its input folder; each must decrypt to the matching
        // XML under data in the source tree.
        const std::filesystem::path built = std::filesystem::path(VANTREL_BINARY_DIR) / "input" / (std::string(name) + ".enc");
        ASSERT_TRUE(gf_streamDecrypt(built, decrypted_));
        EXPECT_EQ(test::readBytes(decrypted_),
                  test::readBytes(std::filesystem::path(VANTREL_SOURCE_DIR) / "data" / (std::string(name) + ".xml")));
    }
}

TEST_F(DataDecryption, TheToolRefusesWrongArgumentsAndLeavesNoFileOnFailure) {
    // No arguments give exit status 2, an unreadable input status 1.
    EXPECT_EQ(lf_runEncryptTool({}), 2);
    EXPECT_EQ(lf_runEncryptTool({(log_.folder() / "missing.xml").string(), encrypted_.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(encrypted_));
    // Neither the output nor its ".part" sibling remains after the failed run.
    EXPECT_FALSE(std::filesystem::exists(test::withSuffix(encrypted_, ".part")));
}

TEST_F(DataDecryption, RemoveFileIfExistsWarnsOnlyWhenRemovalFails) {
    test::writeBytes(plain_, "x");
    gf_removeFileIfExists(plain_);
    // Removing a file that is already gone is no error and logs nothing.
    gf_removeFileIfExists(plain_);
    EXPECT_FALSE(std::filesystem::exists(plain_));
    const auto folder = log_.folder() / "full";
    std::filesystem::create_directory(folder);
    test::writeBytes(folder / "x", "x");
    // A folder with a file in it cannot be removed, so this call logs the only warning, with its
    // error code.
    gf_removeFileIfExists(folder);
    EXPECT_TRUE(std::filesystem::exists(folder));
    ASSERT_EQ(log_.lines().size(), 1U);
    EXPECT_THAT(log_.lines()[0], testing::StartsWith("===> Warning: could not remove " + folder.string() +
                                                     ", errorcode: "));
}

}  // namespace
