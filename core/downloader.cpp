/*
 * Sets up libcurl once for the process and downloads a URL into a file through a Downloader that
 * owns one easy handle. downloadFile opens a PartialFile beside the destination and hands its FILE
 * to the write callback. It runs the transfer, judges the curl result and HTTP status, closes the
 * file and renames it into place. PartialFile's destructor removes the partial file on every path
 * that does not commit, including an exception. The proxy exemptions and the stop flags are read
 * again on each transfer.
 */
#include "core/downloader.h"

#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <system_error>

#include "core/core_state.h"
#include "core/format.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "platform/os/c_file.h"
#include "platform/os/file_rename.h"
#include "platform/os/path_text.h"

namespace {

constexpr const char* kUserAgent = "Vantrel";
constexpr const char* kBaseVariable = "VANTREL_DOWNLOAD_BASE";
// Loopback hosts, added to the environment's own no-proxy list: a proxy of
// the environment must never catch a request to this machine.
constexpr std::string_view kLoopbackHosts = "localhost,127.0.0.0/8,::1";

// curl_global_init before the program's entry, while one thread runs, and
// curl_global_cleanup after it.
struct CurlLibrary {
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
};
// A namespace-scope object, so its constructor runs during static initialisation and
// curl_global_cleanup runs at static destruction after the program's entry returns.
const CurlLibrary curlLibrary;

std::string lf_noProxyList() {
    const char* own = std::getenv("no_proxy");
    if (own == nullptr || *own == '\0') {
        own = std::getenv("NO_PROXY");
    }
    if (own == nullptr || *own == '\0') {
        return std::string(kLoopbackHosts);
    }
    // "*" alone already exempts every host and allows no list beside it.
    if (std::string_view(own) == "*") {
        return own;
    }
    return fmtlib::format("{},{}", own, kLoopbackHosts);
}

// Aborts a transfer once the run is asked to stop; libcurl calls it at
// least once a second, also while nothing arrives.
int lf_abortOnStop(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which
    // lf_transferFailure reports as curl's error text.
    return runStopRequested.load() || userCloseRequested.load() ? 1 : 0;
}

// The file a download writes, beside its destination. Removed when the
// download does not reach commit.
class PartialFile {
public:
    PartialFile(const std::filesystem::path& destination, bool binary) : path_(destination) {
        // For example "dbase.enc" becomes "dbase.enc.download". Mode "w"/"wb" truncates anything
        // left by an earlier attempt.
        path_ += ".download";
        file_ = platform::openCFile(path_, binary ? "wb" : "w");
    }
    ~PartialFile() {
        close();
        if (!committed_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    std::FILE* file() const { return file_; }
    // False when the last buffered bytes could not be written.
    bool close() {
        // A null file counts as closed, so the destructor's close after an explicit close returns
        // true and does not close twice.
        const bool closed = file_ == nullptr || std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }
    // Renames the complete file over the destination; the error when not.
    std::error_code commit(const std::filesystem::path& destination) {
        const std::error_code error = platform::renameReplacing(path_, destination);
        // A failed rename leaves committed_ false, so the destructor removes the partial file
        // while the destination keeps its old contents.
        committed_ = !error;
        return error;
    }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

// Empty when the transfer succeeded, else why it did not.
std::string lf_transferFailure(CURLcode result, long status) {
    // With CURLOPT_FAILONERROR, a status of 400 or more ends as this code, and the status is
    // reported instead of curl's text, for example "HTTP status 404".
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        return fmtlib::format("HTTP status {}", status);
    }
    if (result != CURLE_OK) {
        return curl_easy_strerror(result);
    }
    // Catches a completed transfer outside 2xx, such as a 301 that is not followed, or status 0
    // when no response code was received.
    if (status < 200 || status > 299) {
        return fmtlib::format("HTTP status {}", status);
    }
    return {};
}

}  // namespace

std::string gf_downloadBaseAddress() {
    const char* configured = std::getenv(kBaseVariable);
    std::string base = configured != nullptr && *configured != '\0' ? configured : std::string(kDefaultDownloadBase);
    // base is never empty here, because an empty variable falls back to the default, so back() is
    // valid.
    if (base.back() != '/') {
        base += '/';
    }
    return base;
}

Downloader::Downloader(DownloadLimits limits) : handle_(curl_easy_init(), &curl_easy_cleanup), limits_(limits) {}

bool Downloader::downloadFile(const std::string& url, const std::filesystem::path& destination, bool binary) {
    // curl_easy_init returned null; every download from this Downloader then fails without
    // logging.
    if (!handle_) {
        return false;
    }
    CURL* handle = handle_.get();
    try {
        PartialFile partial(destination, binary);
        if (partial.file() == nullptr) {
            gf_writeLogPlain(fmtlib::format("Could not open output file: {}", platform::utf8FromPath(destination)));
            return false;
        }
        const std::string noProxy = lf_noProxyList();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &gf_writeCurlData);
        // The FILE reaches gf_writeCurlData as its last argument.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, partial.file());
        curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: other threads run
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerS);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.stallTime.count()));
        // libcurl calls the transfer-info callback only while progress is enabled, so this line is
        // what makes lf_abortOnStop run.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &lf_abortOnStop);
        curl_easy_setopt(handle, CURLOPT_NOPROXY, noProxy.c_str());

        const CURLcode result = curl_easy_perform(handle);
        long status = 0;
        // status stays 0 when no response arrived, for example when the connection failed.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        std::string failure = lf_transferFailure(result, status);
        // Closing flushes the buffered bytes, so a full disk shows up only here. This has to
        // succeed before commit, so that the renamed file is complete and no longer open.
        if (failure.empty() && !partial.close()) {
            failure = "could not write the file";
        }
        if (failure.empty()) {
            if (const std::error_code error = partial.commit(destination)) {
                failure =
                    fmtlib::format("could not replace {}: {}", platform::utf8FromPath(destination), error.message());
            }
        }
        if (!failure.empty()) {
            gf_writeLogPlain(fmtlib::format("Download of '{}' failed: {}", url, failure));
            return false;
        }
        return true;
    } catch (const std::exception& error) {
        gf_writeLogPlain(fmtlib::format("Downloader exception: '{}', {} => {}", error.what(), url,
                                        platform::utf8FromPath(destination)));
        return false;
    }
}

std::size_t gf_writeCurlData(char* data, std::size_t size, std::size_t count, void* file) {
    // Returning fewer bytes than size x count makes libcurl end the transfer with a write error,
    // which fails the download.
    return std::fwrite(data, 1, size * count, static_cast<std::FILE*>(file));
}

bool gf_downloadFromServer(const std::filesystem::path& name, const std::filesystem::path& destination) {
    Downloader downloader;
    // For example, name "MSFS/dbase.enc" is appended to the base address, with "/" separators even
    // on Windows.
    const std::string url = gf_downloadBaseAddress() + platform::genericUtf8FromPath(name);
    const bool downloaded = downloader.downloadFile(url, destination, true);
    if (downloaded) {
        gf_writeLogPlain(fmtlib::format("Downloaded '{}' to '{}'", url, platform::utf8FromPath(destination)));
    } else {
        gf_writeLog(fmtlib::format("Downloading '{}' failed !", url));
    }
    return downloaded;
}

// Any SIM_CHOICE value other than exactly "MSFS 2020" counts as MSFS 2024.
bool gf_msfs2024Chosen() { return !(SIM_CHOICE.value == "MSFS 2020"); }

std::string gf_makeDownloadBaseUrl(bool useOldFolder) {
    // useOldFolder true forces "MSFS/" even when MSFS 2024 is chosen.
    const std::string_view folder = gf_msfs2024Chosen() && !useOldFolder ? kDataFolder2024 : kDataFolder;
    return fmtlib::format("{}{}", gf_downloadBaseAddress(), folder);
}
