#pragma once
// Replaces a file as one step: the bytes go to a temporary file beside it, are flushed to disk,
// and the temporary file is renamed over the target. A crash at any moment leaves either the
// old file or the new one, never a part of either. Parent folders are created.
#include <string>
#include <string_view>

class AtomicFile {
public:
    // false with `error` set when it could not be written; the old file is then untouched.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    // The temporary file used for `path` (one per process and target).
    static std::string TempPathFor(const std::string& path);
};
