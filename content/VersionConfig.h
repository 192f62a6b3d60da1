#pragma once
// The version file "Version.txt" of a bundle set (UTF-8 JSON):
//   {"Version":3,"CodeVersion":1,"TotalSize":1234,
//    "FileInfoDict":{"hall/se":{"File":"hall/se","MD5":"…","Size":1234}}}
// Reading ignores unknown keys; a missing key keeps its default. Writing gives the keys in the
// order above without indentation. FileInfoDict keeps the order of the file (entries added
// later go last), so "the earliest-added record" of a set is the first entry of its file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/FileInfoTable.h"

class VersionConfig {
public:
    int32_t Version = 0;
    int32_t CodeVersion = 0;
    int64_t TotalSize = 0;
    FileInfoTable FileInfoDict;

    // Adds the Size of every entry to TotalSize.
    void ReSize();

    // The decoded file; nullopt with `error` set when the text is not JSON, not an object, or a
    // known key has the wrong type or an out-of-range value.
    static std::optional<VersionConfig> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
};
