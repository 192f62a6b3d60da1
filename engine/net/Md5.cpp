/*
 * Computes MD5 digests through OpenSSL's EVP interface, piece by piece or in one call for a string
 * or a file. A digest starts by itself at the first Update or Finish, and Finish ends it, so one
 * object can serve several inputs in turn.
 */
#include "engine/net/Md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace engine {

struct Md5::Ctx {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool started = false;
    ~Ctx() { EVP_MD_CTX_free(md); }
    // Throws if there is no context or the library refuses MD5, so Update and Finish can throw as
    // well.
    void Start() {
        if (!md || EVP_DigestInit_ex(md, EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 is not available");
        started = true;
    }
};

Md5::Md5() : ctx_(std::make_unique<Ctx>()) {}
Md5::~Md5() = default;

void Md5::Update(const void* data, size_t size) {
    if (!ctx_->started) ctx_->Start();
    if (size) EVP_DigestUpdate(ctx_->md, data, size);
}

// Without any Update this yields the digest of empty input. Clearing started makes the next call
// begin afresh, which HttpTransfer uses to drop the bytes of a replaced file.
std::array<uint8_t, 16> Md5::Finish() {
    if (!ctx_->started) ctx_->Start();
    std::array<uint8_t, 16> out{};
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx_->md, out.data(), &len);
    ctx_->started = false;
    return out;
}

std::string Md5::FinishHex() {
    auto d = Finish();
    return ToHex(d.data(), d.size());
}

std::string Md5::ToHex(const uint8_t* bytes, size_t size, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High half first: 0x3f gives '3', then 'f'.
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    return out;
}

std::string Md5::Hex(std::string_view data) {
    Md5 m;
    m.Update(data);
    return m.FinishHex();
}

std::string Md5::FileHex(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "could not open '" + path + "': " + std::strerror(errno);
        return "";
    }
    Md5 m;
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) m.Update(buf, n);
    // Read before closing, since a short read alone doesn't tell an error from the end of the
    // file, and a partial digest must not be returned.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "could not read '" + path + "'";
        return "";
    }
    return m.FinishHex();
}

bool Md5::SameHex(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace engine
