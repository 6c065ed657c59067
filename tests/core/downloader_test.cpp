/*
 * Runs downloads against a local HTTP test server, whose address replaces the download base
 * through an environment variable. A download either replaces the destination with the served
 * bytes, or fails, keeping any old copy untouched and leaving no ".download" file beside it; both
 * outcomes are logged. Further tests cover stall timeouts, the run's global stop flag, an
 * unreachable server, an unwritable destination, proxy variables and how the base address is
 * chosen.
 */
#include "core/core_state.h"
#include "core/downloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/format.h"
#include "core/run_flags.h"
#include "liveries/liveries_state.h"
#include "support/http_server.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Download : public testing::Test {
protected:
    test::LogCapture log_;
    test::HttpServer server_;
    // Declared after server_, so the server's address is known when the variable is set;
    // gf_downloadFromServer then resolves relative names against it.
    test::ScopedEnvironment base_{"VANTREL_DOWNLOAD_BASE", server_.baseUrl()};
    std::filesystem::path destination_ = log_.folder() / "dbase.enc";

    // Whatever a download left beside its destination.
    bool partialFileLeft() const { return std::filesystem::exists(test::withSuffix(destination_, ".download")); }
};

// Ends with the test: the run's stop flags are global.
struct StopFlagReset {
    // Clears the flag even when a test returns early on a failed assertion, so later tests start
    // with downloads allowed.
    ~StopFlagReset() { runStopRequested = false; }
};

TEST_F(Download, AServerFileArrivesByteForByteAndReplacesTheOldCopy) {
    // The explicit length keeps the embedded NUL byte in the string; with the CR LF and control
    // bytes it shows the file is written unchanged.
    const std::string bytes("\x00\x01\r\n\x1a\xff<dbase/>\n", 13);
    server_.serve("/MSFS/dbase.enc", bytes);
    test::writeBytes(destination_, "old copy");
    // The name is relative to the base, which ends with a slash; the log line shows the two
    // joined.
    EXPECT_TRUE(gf_downloadFromServer("MSFS/dbase.enc", destination_));
    EXPECT_EQ(test::readBytes(destination_), bytes);
    EXPECT_FALSE(partialFileLeft());
    EXPECT_THAT(server_.requests(), ElementsAre("/MSFS/dbase.enc"));
    EXPECT_THAT(log_.lines(), ElementsAre(fmtlib::format("Downloaded '{}MSFS/dbase.enc' to '{}'", server_.baseUrl(),
                                                         destination_.string())));
}

// A user name outside the system's code page is part of the data folders'
// paths; the download must still reach them.
TEST_F(Download, AFileArrivesInAFolderWithANonAsciiName) {
    // A u8 path keeps the name's Unicode characters whatever the system code page.
    const std::filesystem::path folder = log_.folder().path() / std::filesystem::path(u8"J\u00fcrgen \u6771\u4eac");
    std::filesystem::create_directories(folder);
    server_.serve("/MSFS/dbase.enc", "the new file");
    EXPECT_TRUE(gf_downloadFromServer("MSFS/dbase.enc", folder / "dbase.enc"));
    EXPECT_EQ(test::readBytes(folder / "dbase.enc"), "the new file");
}

TEST_F(Download, AFailedDownloadKeepsTheOldCopyAndLeavesNothingBehind) {
    test::HttpAnswer redirect;
    redirect.status = 301;
    // The redirect is not followed: the moved file is served, yet the download fails with status
    // 301.
    redirect.headers = {{"Location", "/MSFS/moved.enc"}};
    redirect.body = "<html>moved</html>";
    server_.serve("/MSFS/moved.enc", "the moved file");
    test::HttpAnswer serverError;
    serverError.status = 500;
    serverError.body = "<html>error</html>";
    test::HttpAnswer broken;
    broken.body = std::string(100000, 'x');
    // The server breaks the connection partway through the body.
    broken.behaviour = test::HttpAnswer::Behaviour::breakInBody;
    // served answer (none: 404), reason logged
    const std::vector<std::pair<std::optional<test::HttpAnswer>, std::string>> cases{
        {std::nullopt, "HTTP status 404"},
        {redirect, "HTTP status 301"},
        {serverError, "HTTP status 500"},
        {broken, "Transferred a partial file"},
    };
    // Each case runs with and without an old copy, which must then be left exactly as it was, or
    // still absent.
    for (const bool oldCopy : {true, false}) {
        for (const auto& [answer, reason] : cases) {
            SCOPED_TRACE(reason);
            if (answer) {
                server_.serve("/MSFS/dbase.enc", *answer);
            } else {
                server_.remove("/MSFS/dbase.enc");
            }
            // Removed first, so a file left by an earlier case cannot pass as the old copy.
            std::filesystem::remove(destination_);
            if (oldCopy) {
                test::writeBytes(destination_, "old copy");
            }
            EXPECT_FALSE(gf_downloadFromServer("MSFS/dbase.enc", destination_));
            EXPECT_EQ(std::filesystem::exists(destination_), oldCopy);
            if (oldCopy) {
                EXPECT_EQ(test::readBytes(destination_), "old copy");
            }
            EXPECT_FALSE(partialFileLeft());
            const std::string url = server_.baseUrl() + "MSFS/dbase.enc";
            // Contains rather than ElementsAre, because the log gathers lines across all cases.
            EXPECT_THAT(log_.lines(), Contains(fmtlib::format("Download of '{}' failed: {}", url, reason)));
            EXPECT_THAT(log_.lines(), Contains(fmtlib::format("===> Downloading '{}' failed !", url)));
        }
    }
}

TEST_F(Download, AStalledServerFailsWithinTheStallTime) {
    test::HttpAnswer stall;
    stall.body = "never sent";
    stall.behaviour = test::HttpAnswer::Behaviour::stallAfterHeaders;
    server_.serve("/versions.json", stall);
    test::writeBytes(destination_, "old copy");
    // A one-second stall limit; the ten-second bound leaves room for a slow machine while ruling
    // out a much longer wait.
    Downloader downloader(DownloadLimits{.stallTime = 1s});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(downloader.downloadFile(server_.baseUrl() + "versions.json", destination_, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(test::readBytes(destination_), "old copy");
    EXPECT_FALSE(partialFileLeft());
}

TEST_F(Download, TheRunsStopFlagAbortsATransfer) {
    test::HttpAnswer stall;
    stall.body = "never sent";
    stall.behaviour = test::HttpAnswer::Behaviour::stallAfterHeaders;
    server_.serve("/versions.json", stall);
    // Declared before closer, so on leaving the test closer's thread is joined before the flag is
    // cleared.
    const StopFlagReset reset;
    std::jthread closer([] {
        std::this_thread::sleep_for(300ms);
        runStopRequested = true;
    });
    Downloader downloader;  // the default stall time alone would wait 20 s
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(downloader.downloadFile(server_.baseUrl() + "versions.json", destination_, false));
    // The flag, set after 300 ms, must stop the stalled transfer well before the default stall
    // time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    // A download asked for while the flag is set does not start.
    server_.serve("/versions.json", "{}");
    // The flag is still set here, so even a ready answer is never fetched and no destination file
    // appears.
    EXPECT_FALSE(downloader.downloadFile(server_.baseUrl() + "versions.json", destination_, false));
    EXPECT_FALSE(std::filesystem::exists(destination_));
}

TEST_F(Download, AServerThatIsDownFails) {
    // Replaces the fixture's base for this test only.
    const test::ScopedEnvironment down("VANTREL_DOWNLOAD_BASE", test::HttpServer::unreachableBaseUrl());
    EXPECT_FALSE(gf_downloadFromServer("versions.json", destination_));
    EXPECT_FALSE(std::filesystem::exists(destination_));
    EXPECT_FALSE(partialFileLeft());
}

TEST_F(Download, ADestinationThatCannotBeWrittenFailsBeforeTheRequest) {
    server_.serve("/versions.json", "{}");
    const auto destination = log_.folder() / "missing" / "versions.json";
    Downloader downloader;
    EXPECT_FALSE(downloader.downloadFile(server_.baseUrl() + "versions.json", destination, false));
    // The server saw no request, because the output file is opened before connecting.
    EXPECT_THAT(server_.requests(), IsEmpty());
    EXPECT_THAT(log_.lines(), ElementsAre("Could not open output file: " + destination.string()));
}

TEST_F(Download, AProxyOfTheEnvironmentDoesNotCatchLoopbackRequests) {
    const std::string deadProxy = test::HttpServer::unreachableBaseUrl();
    const test::ScopedEnvironment httpProxy("http_proxy", deadProxy);
    const test::ScopedEnvironment allProxy("ALL_PROXY", deadProxy);
    // no_proxy names an unrelated host, so only the loopback handling keeps the request away from
    // the dead proxy.
    const test::ScopedEnvironment noProxy("no_proxy", "example.org");
    server_.serve("/versions.json", "{}");
    Downloader downloader;
    EXPECT_TRUE(downloader.downloadFile(server_.baseUrl() + "versions.json", destination_, false));
    EXPECT_EQ(test::readBytes(destination_), "{}");
}

TEST(DownloadBase, TheEnvironmentOverridesTheCompiledInAddress) {
    // variable value (none: unset), base address
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {std::nullopt, std::string(kDefaultDownloadBase)},
        {"", std::string(kDefaultDownloadBase)},
        {"http://127.0.0.1:8000/", "http://127.0.0.1:8000/"},
        {"http://127.0.0.1:8000/files", "http://127.0.0.1:8000/files/"},
    };
    for (const auto& [value, base] : cases) {
        const test::ScopedEnvironment variable("VANTREL_DOWNLOAD_BASE", value);
        // The variable wins unless it is unset or empty, and a base without a trailing slash gets
        // one added.
        EXPECT_EQ(gf_downloadBaseAddress(), base);
    }
    // The built-in base must use HTTPS and end with a slash, like every base the function returns.
    EXPECT_TRUE(kDefaultDownloadBase.starts_with("https://"));
    EXPECT_TRUE(kDefaultDownloadBase.ends_with("/"));
}

}  // namespace
