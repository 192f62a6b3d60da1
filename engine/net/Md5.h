#pragma once
// Streaming MD5 (OpenSSL). Hex() gives 32 lower-case hexadecimal digits.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(const void* data, size_t size);
    void Update(std::string_view data) { Update(data.data(), data.size()); }
    // Finishes the digest; further updates start a new one.
    std::array<uint8_t, 16> Finish();
    std::string FinishHex();

    static std::string Hex(std::string_view data);
    // MD5 of a file's bytes; nullopt-like "" with `error` set when it cannot be read.
    static std::string FileHex(const std::string& path, std::string* error = nullptr);
    static std::string ToHex(const uint8_t* bytes, size_t size, bool upper = false);
    // Whether two hexadecimal digests are the same text in any letter case.
    static bool SameHex(std::string_view a, std::string_view b);

private:
    struct Ctx;
    std::unique_ptr<Ctx> ctx_;
};

}  // namespace engine
