/*
 * Checks and makes detached Ed25519 signatures of text with OpenSSL. Verify and Sign each load
 * their key from a PEM file through ReadKey on every call; Verify then decodes the base64 text
 * with FromBase64, and Sign encodes its result with Base64. The path override is the one piece of
 * shared state and is read and written under a mutex. OpenSSL objects are held in unique_ptrs, so
 * each early return frees them.
 */
#include "content/ContentSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace content_signature {
namespace {

// Length of an Ed25519 signature; base64 turns 64 bytes into 88 characters ending in "==".
constexpr size_t kSignatureBytes = 64;

// Built on first use, so a call during another file's static initialisation finds it ready.
std::mutex& KeyMutex() {
    static std::mutex m;
    return m;
}
std::string& OverridePath() {
    static std::string path;
    return path;
}

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The Ed25519 key in a PEM file (public or private), or nullptr with `error` set.
Pkey ReadKey(const std::string& path, bool privateKey, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "the key file '" + path + "' cannot be read";
        return nullptr;
    }
    Pkey key(privateKey ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : PEM_read_PUBKEY(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    if (!key) {
        error = std::string("the key file '") + path + "' holds no " + (privateKey ? "private" : "public") + " key in PEM form";
        return nullptr;
    }
    // PEM can hold other key types, such as RSA; refusing them here lets the callers rely on the
    // fixed 64-byte signature.
    if (EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        error = "the key in '" + path + "' is not an Ed25519 key";
        return nullptr;
    }
    return key;
}

std::string Base64(const unsigned char* bytes, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator; its
    // return value leaves it out.
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The bytes of one line of base64 (surrounding white space ignored), or nullopt.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    // Sign ends its text with a line break, and the length test below needs it gone: 88 characters
    // pass, 89 do not.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (text.empty() || text.size() % 4 != 0 || text.size() > 1024) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so each "=" takes one off: 88 characters
    // decode to 66, and "==" leaves 64.
    size_t size = static_cast<size_t>(n);
    if (text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

}  // namespace
}  // namespace content_signature

std::string ContentSignature::PublicKeyFile() {
    std::lock_guard lock(content_signature::KeyMutex());
    if (!content_signature::OverridePath().empty()) return content_signature::OverridePath();
    const char* v = std::getenv(KeyVariable);
    return v ? v : "";
}

void ContentSignature::SetPublicKeyFile(std::string path) {
    std::lock_guard lock(content_signature::KeyMutex());
    content_signature::OverridePath() = std::move(path);
}

std::string ContentSignature::Verify(std::string_view text, std::string_view signature) {
    using namespace content_signature;
    const std::string keyFile = PublicKeyFile();
    if (keyFile.empty()) return "no content key is configured";
    std::string error;
    Pkey key = ReadKey(keyFile, false, error);
    if (!key) return error;
    auto bytes = FromBase64(signature);
    if (!bytes || bytes->size() != kSignatureBytes) return "the signature is not 64 bytes of base64";
    MdCtx ctx(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 hashes the message itself and takes it in one
    // call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return "the signature cannot be checked";
    const int ok = EVP_DigestVerify(ctx.get(), bytes->data(), bytes->size(), reinterpret_cast<const unsigned char*>(text.data()),
                                    text.size());
    // OpenSSL returns 0 for a mismatch and may return other values for errors; only 1 counts as
    // valid.
    return ok == 1 ? "" : "the signature does not match the content key";
}

std::optional<std::string> ContentSignature::Sign(const std::string& privateKeyFile, std::string_view text, std::string* error) {
    using namespace content_signature;
    std::string why;
    Pkey key = ReadKey(privateKeyFile, true, why);
    if (!key) {
        if (error) *error = why;
        return std::nullopt;
    }
    MdCtx ctx(EVP_MD_CTX_new());
    unsigned char sig[kSignatureBytes];
    size_t size = sizeof sig;
    // size goes in as the buffer's capacity and comes back as the length written.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), sig, &size, reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1 ||
        size != kSignatureBytes) {
        if (error) *error = "signing with '" + privateKeyFile + "' failed";
        return std::nullopt;
    }
    return Base64(sig, size) + "\n";
}
