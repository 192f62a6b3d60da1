#pragma once
// The "FileInfoDict" of a version file: entries by relative path, kept in the order they were
// added (the order of the file), with look-up by key. Replacing an entry keeps its place.
//
//   FileInfoTable t;
//   t["hall/se"] = FileVersionInfo{"hall/se", md5, 12};
//   for (const auto& [key, info] : t) ...        // in table order
//   if (auto it = t.find("hall/se"); it != t.end()) ...
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/FileVersionInfo.h"

class FileInfoTable {
public:
    using Entry = std::pair<std::string, FileVersionInfo>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    iterator find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    size_t count(const std::string& key) const { return index_.count(key); }
    // Throws std::out_of_range for a missing key.
    FileVersionInfo& at(const std::string& key);
    const FileVersionInfo& at(const std::string& key) const;
    // The entry, added at the end when missing.
    FileVersionInfo& operator[](const std::string& key);
    // Adds at the end, or replaces the value in its place.
    void insert_or_assign(std::string key, FileVersionInfo value);

    // Equal keys, values and order.
    bool operator==(const FileInfoTable& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};
