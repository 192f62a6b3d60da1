#pragma once
// Writes a zip archive from entries held in memory (the content packer and tests make bundles
// with it). The output depends only on the entries: they are written in the order added with a
// fixed time stamp, so packing the same files twice gives the same bytes (and the same MD5).
#include <string>
#include <vector>

namespace engine {

class ZipWriter {
public:
    // `compress` false stores the bytes as they are (for files that are compressed already).
    void Add(std::string entry, std::string bytes, bool compress = true);
    size_t Count() const { return entries_.size(); }
    // Writes the archive to `path`, replacing a file there; false with `error` set on failure.
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        bool compress;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
