/*
 * Carries one request from option set-up to a finished response. Prepare configures the easy
 * handle and opens the target file, then libcurl drives OnHeader, OnWrite and OnProgress, and
 * Finish turns its result code into a response. The callbacks can only tell libcurl to stop, so
 * they leave the reason in flags such as fileFailed_ or tooLarge_, which Finish reads afterwards.
 * The byte count and the MD5 grow together with the body, so the checks in Finish need no second
 * read of it. A file saved through a temporary copy reaches its final name as the last step.
 */
#include "engine/net/HttpTransfer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

#include "engine/net/HttpSettings.h"

namespace engine {
namespace {

// The computed digest uses lower-case digits, so the expected one is brought to the same form
// before they are compared.
std::string LowerHex(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Joins the escaped pairs into one body: the pair q and "a&b" becomes "q=a%26b", so a separator
// inside a value can't split it. For an empty string the length 0 makes libcurl measure the text
// itself, which gives an empty result.
std::string UrlEncode(CURL* easy, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        char* ek = curl_easy_escape(easy, k.data(), static_cast<int>(k.size()));
        char* ev = curl_easy_escape(easy, v.data(), static_cast<int>(v.size()));
        if (ek) out += ek;
        out += '=';
        if (ev) out += ev;
        curl_free(ek);
        curl_free(ev);
    }
    return out;
}

// The process id and the counter keep simultaneous downloads of one target apart, also across
// threads and processes: "a.bin" may become "a.bin.4711.0.part". Staying in the target's folder
// lets the final rename work within one file system.
std::string TempPathFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + ".part";
}

}  // namespace

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::Network: return "Network";
        case HttpError::Timeout: return "Timeout";
        case HttpError::Http: return "Http";
        case HttpError::Cancelled: return "Cancelled";
        case HttpError::Verify: return "Verify";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::File: return "File";
        case HttpError::Invalid: return "Invalid";
    }
    return "?";
}

// The clock starts here, not in Prepare, so the reported duration includes any wait before the
// transfer begins.
HttpTransfer::HttpTransfer(HttpRequest request, bool reportProgressInline)
    : request_(std::move(request)), progressInline_(reportProgressInline), start_(std::chrono::steady_clock::now()) {}

// Removes a temporary file that was never renamed. libcurl wants an easy handle taken out of its
// multi handle before it is cleaned up, so the owner must do that first.
HttpTransfer::~HttpTransfer() {
    DiscardTemp();
    if (headers_) curl_slist_free_all(headers_);
    if (easy_) curl_easy_cleanup(easy_);
}

// On false, prepareError_ holds the reason, and fileFailed_ tells a file problem from an unusable
// request. Finish reads both, so it can be called after a failure here too.
bool HttpTransfer::Prepare() {
    if (request_.url.empty()) {
        prepareError_ = "empty URL";
        return false;
    }
    easy_ = curl_easy_init();
    if (!easy_) {
        prepareError_ = "could not create a transfer";
        return false;
    }
    const double timeout = request_.timeoutSeconds > 0 ? request_.timeoutSeconds : HttpSettings::DefaultTimeout();
    const long timeoutMs = static_cast<long>(timeout * 1000.0 + 0.5);
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    // Lets code that gets just the easy handle back from libcurl find this object. This pointer
    // and the callback pointers below need the object to stay at one address while the transfer
    // runs.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps libcurl from using signals for its time-outs, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    if (request_.stallTimeout) {
        // Fewer than one byte per second for the whole limit (whole seconds, at least one).
        const long stall = std::max(1L, static_cast<long>(timeout + 0.999));
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, stall);
    } else {
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    }
    // Set in both modes: the low-speed rule above limits a slow transfer, and this one limits the
    // time to connect.
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Sprout/1.0");
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Leaves out file, so a server's redirect can't make the client read a local file.
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    // Certificates and host names are always verified.
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = HttpSettings::CaBundlePath();
    if (!ca.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    // libcurl skips the progress callback unless this is 0. Without it a cancelled request would
    // be noticed only when body bytes arrive.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

    if (request_.method == HttpMethod::Post) {
        // libcurl keeps a pointer to the POST data instead of a copy, so the text lives in a
        // member until the transfer is over. The explicit size below lets the body contain zero
        // bytes.
        postBody_ = request_.form.empty() ? request_.body : UrlEncode(easy_, request_.form);
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, postBody_.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size()));
        const std::string type = request_.contentType.empty() ? "application/x-www-form-urlencoded" : request_.contentType;
        headers_ = curl_slist_append(headers_, ("Content-Type: " + type).c_str());
    }
    for (const auto& h : request_.headers) {
        if (h.find_first_of("\r\n") != std::string::npos) continue;  // no header injection
        headers_ = curl_slist_append(headers_, h.c_str());
    }
    // The list isn't copied either, so it is freed in the destructor and not here.
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (!request_.saveToFile.empty()) {
        if (!OpenTarget()) return false;
    } else if (!request_.resumableFile.empty()) {
        if (!OpenResumable()) return false;
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        // Must follow OpenResumable, which sets resumeFrom_. With 300 bytes on disk the range is
        // "300-", meaning everything from offset 300 on; an empty or new file sends no range.
        if (resumeFrom_ > 0) curl_easy_setopt(easy_, CURLOPT_RANGE, (std::to_string(resumeFrom_) + "-").c_str());
    }
    return true;
}

bool HttpTransfer::OpenResumable() {
    std::error_code ec;
    std::filesystem::path target(request_.resumableFile);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Append mode creates a missing file, keeps an existing one, allows reading, and puts each
    // write at the end of the file wherever the read position is.
    file_ = std::fopen(request_.resumableFile.c_str(), "ab+");
    if (!file_) {
        fileFailed_ = true;
        prepareError_ = "could not open '" + request_.resumableFile + "': " + std::strerror(errno);
        return false;
    }
    // What is there already counts towards the size and the MD5 of the body.
    std::rewind(file_);
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        md5_.Update(buffer, n);
        received_ += static_cast<int64_t>(n);
    }
    // The seek is also required by C when a stream changes from reading to writing.
    if (std::ferror(file_) || std::fseek(file_, 0, SEEK_END) != 0) {
        fileFailed_ = true;
        prepareError_ = "could not read '" + request_.resumableFile + "'";
        return false;
    }
    resumeFrom_ = received_;
    return true;
}

// libcurl passes one header line per call, for each answer in a redirect chain. Every path returns
// the full length, since any other value would abort the transfer. The line isn't null-terminated,
// hence the string_view with its length.
size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->rangeStart_ = -1;  // a new answer (after a redirect, or a 100 Continue)
        return n;
    }
    constexpr std::string_view name = "content-range:";
    if (line.size() < name.size()) return n;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return n;
    // "Content-Range: bytes START-END/TOTAL"
    std::string_view v = line.substr(name.size());
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    if (v.rfind("bytes ", 0) != 0) return n;
    v.remove_prefix(6);
    int64_t start = 0;
    size_t digits = 0;
    while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9' && start < (int64_t{1} << 50))
        start = start * 10 + (v[digits++] - '0');
    if (digits > 0) t->rangeStart_ = start;
    return n;
}

// Runs once, from the first OnWrite call, because by then the status and the headers of the final
// answer are known. Returning false makes OnWrite stop the transfer, with rangeMismatch_ or
// fileFailed_ giving the reason.
bool HttpTransfer::BeginResumedBody() {
    bodyStarted_ = true;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return true;  // an error page: not written (see OnWrite)
    // A part is a 206 answer, or any answer whose Content-Range says where it starts (some
    // servers keep 200); file:// honours the range without a status of its own.
    const bool partial = resumeFrom_ > 0 && (status == 206 || rangeStart_ >= 0 || status == 0);
    // A 206 without a usable Content-Range fails here too, as -1 never equals resumeFrom_.
    // Appending a part that starts elsewhere would leave a gap or repeated bytes in the file.
    if (partial && status != 0 && rangeStart_ != resumeFrom_) {
        rangeMismatch_ = true;  // the server sent another part than the one asked for
        return false;
    }
    if (!partial && resumeFrom_ > 0) {
        // The whole body again: start the file over.
        if (std::fflush(file_) != 0 || ::ftruncate(::fileno(file_), 0) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
            fileFailed_ = true;
            return false;
        }
        md5_.Finish();  // starts a new digest
        received_ = 0;
        resumeFrom_ = 0;
    }
    return true;
}

bool HttpTransfer::OpenTarget() {
    std::error_code ec;
    std::filesystem::path target(request_.saveToFile);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    tempPath_ = TempPathFor(request_.saveToFile);
    file_ = std::fopen(tempPath_.c_str(), "wb");
    if (!file_) {
        fileFailed_ = true;
        prepareError_ = "could not create '" + tempPath_ + "': " + std::strerror(errno);
        // Nothing was created, so there must be nothing for DiscardTemp to remove.
        tempPath_.clear();
        return false;
    }
    return true;
}

// Closes the file before deleting it and clears file_, so a later DiscardTemp doesn't close it
// twice.
void HttpTransfer::DiscardResumable() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ec;
    std::filesystem::remove(request_.resumableFile, ec);
}

// For a resumable download tempPath_ is empty, so this just closes the file and keeps the bytes
// for the next attempt. It may be called repeatedly.
void HttpTransfer::DiscardTemp() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::error_code ec;
        std::filesystem::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

// Returning fewer bytes than were offered makes libcurl end the transfer with a write error. The
// digest and the count are updated after the bytes were accepted, so rejected data enters neither.
size_t HttpTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    if (t->request_.cancel.IsCancelled()) return 0;
    if (!t->request_.resumableFile.empty()) {
        if (!t->bodyStarted_ && !t->BeginResumedBody()) return 0;
        long status = 0;
        curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400) return n;  // an error page never goes into the file
    }
    if (t->file_) {
        if (std::fwrite(data, 1, n, t->file_) != n) {
            t->fileFailed_ = true;
            return 0;
        }
    } else {
        // Tested before appending, so a body of exactly maxBodyBytes passes and one byte more
        // fails.
        if (static_cast<int64_t>(t->body_.size() + n) > t->request_.maxBodyBytes) {
            t->tooLarge_ = true;
            return 0;
        }
        t->body_.append(data, n);
    }
    t->md5_.Update(data, n);
    t->received_ += static_cast<int64_t>(n);
    return n;
}

int HttpTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpTransfer*>(self);
    if (t->request_.cancel.IsCancelled()) return 1;
    // libcurl counts only the part being sent now. With 300 bytes on disk and 100 of the remaining
    // 700 received, this reports 400/1000 = 0.4 instead of 0.14.
    if (t->resumeFrom_ > 0 && dlTotal > 0) {
        dlTotal += t->resumeFrom_;
        dlNow += t->resumeFrom_;
    }
    float p = dlTotal > 0 ? static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal)) : 0.f;
    if (p > 1.f) p = 1.f;
    t->progress_ = p;
    // Otherwise the value just waits in progress_ for the owner to read through Progress().
    if (t->progressInline_ && t->request_.onProgress) t->request_.onProgress(p);
    return 0;
}

// Fills what success and failure have in common; Finish adds the digest and the body. The size
// includes bytes a resumed file already held.
HttpResponse HttpTransfer::Result(HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    r.size = received_;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (easy_) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
    }
    return r;
}

HttpResponse HttpTransfer::Abort(HttpError error, std::string text) {
    DiscardTemp();
    return Result(error, std::move(text));
}

HttpResponse HttpTransfer::Finish(CURLcode code) {
    if (!easy_ || !prepareError_.empty()) {
        return Abort(fileFailed_ ? HttpError::File : HttpError::Invalid, prepareError_);
    }
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        if (errorBuffer_[0]) text += std::string(": ") + errorBuffer_;
        HttpError error = HttpError::Network;
        // Stops caused by our own callbacks reach this point as general libcurl errors, so the
        // flags decide the real cause. The order matters: a time-out is reported as such even if
        // the request was also cancelled.
        if (code == CURLE_OPERATION_TIMEDOUT)
            error = HttpError::Timeout;
        else if (request_.cancel.IsCancelled())
            error = HttpError::Cancelled, text = "cancelled";
        else if (tooLarge_)
            error = HttpError::TooLarge, text = "body larger than " + std::to_string(request_.maxBodyBytes) + " bytes";
        else if (rangeMismatch_)
            DiscardResumable(), error = HttpError::Verify, text = "the answer does not continue at byte " + std::to_string(resumeFrom_);
        else if (fileFailed_)
            error = HttpError::File, text = "could not write '" + (tempPath_.empty() ? request_.resumableFile : tempPath_) + "'";
        else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT)
            error = HttpError::Invalid;
        return Abort(error, std::move(text));
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // An error status is a completed transfer for libcurl, so it has to be tested separately. The
    // page's text is not handed on, and a temporary file holding it is removed by Abort.
    if (status >= 400) {
        // 416: what we hold does not fit the server's body; the next request starts afresh.
        if (status == 416 && !request_.resumableFile.empty()) DiscardResumable();
        return Abort(HttpError::Http, "HTTP/" + std::to_string(status));
    }

    // Ends the digest, so it is taken once and shared by the check, the error text and the
    // response.
    const std::string md5 = md5_.FinishHex();
    auto verifyFailed = [&](std::string text) {
        if (!request_.resumableFile.empty()) DiscardResumable();
        HttpResponse r = Abort(HttpError::Verify, std::move(text));
        r.md5 = md5;
        return r;
    };
    // For a resumed file this compares the whole length: 300 old and 700 new bytes match an
    // expected 1000.
    if (request_.expectSize >= 0 && received_ != request_.expectSize)
        return verifyFailed("size " + std::to_string(received_) + ", expected " + std::to_string(request_.expectSize));
    if (!request_.expectMd5.empty() && LowerHex(request_.expectMd5) != md5)
        return verifyFailed("MD5 " + md5 + ", expected " + request_.expectMd5);

    if (file_ && !request_.resumableFile.empty()) {
        bool flushed = std::fflush(file_) == 0;
#if defined(__linux__)
        // Starts writing it to disk now, without waiting, so the caller's later sync of the batch
        // finds most of it written already.
        if (flushed) ::sync_file_range(::fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) return Abort(HttpError::File, "could not write '" + request_.resumableFile + "'");
    } else if (file_) {
        // The data must be on disk before the rename, or a crash could leave the final name on an
        // incomplete file. The close is a separate statement so that it also runs when the flush
        // failed.
        const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) return Abort(HttpError::File, "could not write '" + tempPath_ + "'");
        std::error_code ec;
        std::filesystem::rename(tempPath_, request_.saveToFile, ec);
        // tempPath_ is still set here, so Abort deletes the temporary file and an earlier target
        // stays as it was.
        if (ec) return Abort(HttpError::File, "could not replace '" + request_.saveToFile + "': " + ec.message());
        tempPath_.clear();
    }
    // A body of unknown size would otherwise end with progress still at 0.
    progress_ = 1.f;
    HttpResponse r = Result(HttpError::None, "");
    r.md5 = md5;
    if (request_.saveToFile.empty()) r.body = std::make_shared<const std::string>(std::move(body_));
    return r;
}

}  // namespace engine
