/*
 * Keyed access to an ordered list: index_ holds each key's position in entries_, so both must grow
 * together. References returned here end when a later addition makes the vector reallocate.
 */
#include "content/FileInfoTable.h"

#include <stdexcept>

FileVersionInfo& FileInfoTable::at(const std::string& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("no entry '" + key + "'");
    return it->second;
}

const FileVersionInfo& FileInfoTable::at(const std::string& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("no entry '" + key + "'");
    return it->second;
}

FileVersionInfo& FileInfoTable::operator[](const std::string& key) {
    // The current size is the position a new entry will take; for an existing key it is ignored.
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added) entries_.emplace_back(key, FileVersionInfo{});
    return entries_[it->second].second;
}

void FileInfoTable::insert_or_assign(std::string key, FileVersionInfo value) {
    auto [it, added] = index_.try_emplace(key, entries_.size());
    if (added)
        entries_.emplace_back(std::move(key), std::move(value));
    else
        entries_[it->second].second = std::move(value);
}
