#pragma once
// One file of a bundle set's version file: its relative path (also the bundle name), the MD5 of
// its bytes as hexadecimal text, and its size in bytes.
#include <cstdint>
#include <string>

class FileVersionInfo {
public:
    std::string File;
    std::string MD5;
    int64_t Size = 0;

    bool operator==(const FileVersionInfo&) const = default;
};
