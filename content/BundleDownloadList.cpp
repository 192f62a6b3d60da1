/*
 * Compares a remote version file with the local one and collects the entries to download. Build
 * runs Check on each remote entry before its key becomes part of a path, and the first refusal
 * empties the list and ends the build with the reason. FirstRefused applies the same Check to a
 * whole version file without touching the disk.
 */
#include "content/BundleDownloadList.h"

#include <sys/stat.h>

#include <climits>

#include "engine/core/PathRules.h"

namespace {
bool IsHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}
}  // namespace

std::string BundleDownloadList::Check(const std::string& key, const FileVersionInfo& entry) {
    if (!engine::CleanRelativePath(key)) return "refused path '" + key + "'";
    if (!engine::CleanRelativePath(entry.File)) return "refused file name '" + entry.File + "'";
    if (!IsHex32(entry.MD5)) return "'" + key + "' has no usable MD5 ('" + entry.MD5 + "')";
    if (entry.Size < 0 || entry.Size > INT32_MAX) return "'" + key + "' has a size out of range (" + std::to_string(entry.Size) + ")";
    return "";
}

std::string BundleDownloadList::FirstRefused(const VersionConfig& version) {
    for (const auto& [key, entry] : version.FileInfoDict)
        if (std::string why = Check(key, entry); !why.empty()) return why;
    return "";
}

BundleDownloadList BundleDownloadList::Build(const VersionConfig& remote, const VersionConfig* local, bool localInHotfix,
                                             const std::string& hotfixRoot,
                                             void (*logEntry)(const std::string&, const std::string&),
                                             const std::unordered_set<std::string>* damaged) {
    BundleDownloadList out;
    std::string path = hotfixRoot;
    for (const auto& [key, entry] : remote.FileInfoDict) {
        if (std::string why = Check(key, entry); !why.empty()) {
            out.files.clear();
            out.refused = std::move(why);
            return out;
        }
        // One buffer serves all entries: cutting it back to the root's length drops the previous
        // key, so root "h/" with keys "a" and "b" gives "h/a", then "h/b".
        path.resize(hotfixRoot.size());
        path += key;
        if (logEntry) logEntry(key, path);
        const FileVersionInfo* mine = nullptr;
        if (local) {
            auto it = local->FileInfoDict.find(key);
            if (it != local->FileInfoDict.end()) mine = &it->second;
        }
        // `mine` is null both without a local version file and without an entry of this key. These
        // cases are settled without a file-system call.
        if (!mine || mine->MD5 != entry.MD5 || (damaged && damaged->count(key))) {
            out.files.push_back(entry);
            continue;
        }
        struct stat st;
        const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        // For a remote size of 100, a hotfix file of 60 bytes is listed in either case, a missing
        // one only with `localInHotfix`. `st` is read only when `exists` holds, since a failed
        // stat leaves it unset.
        if ((localInHotfix && !exists) || (exists && st.st_size != entry.Size)) out.files.push_back(entry);
    }
    return out;
}
