#pragma once
// A read-only zip archive on libzip. Thread-safe: every call holds the archive's lock, so the
// asset worker may read entries while the main thread asks for others.
// Entry sizes are checked before anything is allocated: an entry larger than kMaxEntryBytes, or
// one that inflates to a size other than the one its header states, is refused.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
public:
    static constexpr uint64_t kMaxEntryBytes = 256ull << 20;

    // nullptr with `error` set when the file is missing or not a zip archive.
    static std::shared_ptr<ZipArchive> Open(const std::string& path, std::string* error = nullptr);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& Path() const { return path_; }
    // File entries (folders left out), in archive order.
    const std::vector<std::string>& EntryNames() const { return names_; }
    // The bytes of one entry, or nullopt with `error` set.
    std::optional<std::string> Read(const std::string& entry, std::string* error = nullptr);
    // The bytes of the entry at `position` in EntryNames().
    std::optional<std::string> ReadAt(size_t position, std::string* error = nullptr);
    // Closes the archive; later reads fail. Idempotent.
    void Close();
    bool IsOpen() const;
    // Whether a read found the archive's bytes damaged (a CRC or inflate error, an entry whose
    // header cannot be read or whose size does not match): the file itself is bad.
    bool Damaged() const { return damaged_.load(); }

private:
    ZipArchive() = default;
    std::optional<std::string> ReadIndex(uint64_t index, const std::string& entry, std::string* error);

    mutable std::mutex mutex_;
    std::atomic<bool> damaged_{false};
    zip* zip_ = nullptr;
    std::string path_;
    std::vector<std::string> names_;
    std::vector<uint64_t> indices_;  // archive index of each name
    std::unordered_map<std::string, size_t> byName_;  // name -> position
};

}  // namespace engine
