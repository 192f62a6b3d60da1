#include "engine/net/HttpTransfer.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "engine/net/HttpSettings.h"

namespace engine {
namespace {

std::string LowerHex(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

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

HttpTransfer::HttpTransfer(HttpRequest request, bool reportProgressInline)
    : request_(std::move(request)), progressInline_(reportProgressInline), start_(std::chrono::steady_clock::now()) {}

HttpTransfer::~HttpTransfer() {
    DiscardTemp();
    if (headers_) curl_slist_free_all(headers_);
    if (easy_) curl_easy_cleanup(easy_);
}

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
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Sprout/1.0");
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file");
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
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

    if (request_.method == HttpMethod::Post) {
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
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (!request_.saveToFile.empty() && !OpenTarget()) return false;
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
        tempPath_.clear();
        return false;
    }
    return true;
}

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

size_t HttpTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    if (t->request_.cancel.IsCancelled()) return 0;
    if (t->file_) {
        if (std::fwrite(data, 1, n, t->file_) != n) {
            t->fileFailed_ = true;
            return 0;
        }
    } else {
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
    float p = dlTotal > 0 ? static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal)) : 0.f;
    if (p > 1.f) p = 1.f;
    t->progress_ = p;
    if (t->progressInline_ && t->request_.onProgress) t->request_.onProgress(p);
    return 0;
}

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
        if (code == CURLE_OPERATION_TIMEDOUT)
            error = HttpError::Timeout;
        else if (request_.cancel.IsCancelled())
            error = HttpError::Cancelled, text = "cancelled";
        else if (tooLarge_)
            error = HttpError::TooLarge, text = "body larger than " + std::to_string(request_.maxBodyBytes) + " bytes";
        else if (fileFailed_)
            error = HttpError::File, text = "could not write '" + tempPath_ + "'";
        else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT)
            error = HttpError::Invalid;
        return Abort(error, std::move(text));
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return Abort(HttpError::Http, "HTTP/" + std::to_string(status));

    const std::string md5 = md5_.FinishHex();
    if (request_.expectSize >= 0 && received_ != request_.expectSize)
        return Abort(HttpError::Verify, "size " + std::to_string(received_) + ", expected " + std::to_string(request_.expectSize));
    if (!request_.expectMd5.empty() && LowerHex(request_.expectMd5) != md5)
        return Abort(HttpError::Verify, "MD5 " + md5 + ", expected " + request_.expectMd5);

    if (file_) {
        const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) return Abort(HttpError::File, "could not write '" + tempPath_ + "'");
        std::error_code ec;
        std::filesystem::rename(tempPath_, request_.saveToFile, ec);
        if (ec) return Abort(HttpError::File, "could not replace '" + request_.saveToFile + "': " + ec.message());
        tempPath_.clear();
    }
    progress_ = 1.f;
    HttpResponse r = Result(HttpError::None, "");
    r.md5 = md5;
    if (request_.saveToFile.empty()) r.body = std::make_shared<const std::string>(std::move(body_));
    return r;
}

}  // namespace engine
