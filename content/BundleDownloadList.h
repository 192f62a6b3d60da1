#pragma once
// Which files of a bundle set to download: the remote version file against the local one.
//
// A remote entry is listed when there is no local version file, the local one has no entry of
// that key, or the two MD5 texts differ (exact comparison). With equal MD5 texts it is listed
// only when the local version file is the hotfix copy and the hotfix file is missing, or when
// the hotfix file exists with a length other than the remote size (a damaged copy). Otherwise
// the hotfix copy is intact, or the local version is the packaged one and its bundle is current.
//
// An entry named in `damaged` (a bundle that failed to open or read, see AssetManager) is listed
// whatever its MD5 text, so the next update downloads it again.
//
// Keys and file names are paths under the hotfix folder: an absolute path, a ".." segment, a
// backslash or a NUL byte refuses the whole list. So does an MD5 that is not 32 hexadecimal
// digits or a size outside 0..2^31-1: such a file could never be checked. FirstRefused finds
// such an entry before anything is listed, so the caller can treat the file as unusable.
// One file-system look-up per entry with equal MD5 texts; linear in the number of entries.
#include <string>
#include <unordered_set>
#include <vector>

#include "content/FileVersionInfo.h"
#include "content/VersionConfig.h"

class BundleDownloadList {
public:
    std::vector<FileVersionInfo> files;
    // Set when an entry was refused (then `files` is empty and the update must fail).
    std::string refused;

    // `hotfixRoot` ends with '/'; `localInHotfix` tells whether `local` is the hotfix copy.
    // `logEntry`, when given, receives (key, hotfix path) for every entry, as the log needs.
    static BundleDownloadList Build(const VersionConfig& remote, const VersionConfig* local, bool localInHotfix,
                                    const std::string& hotfixRoot,
                                    void (*logEntry)(const std::string& key, const std::string& path) = nullptr,
                                    const std::unordered_set<std::string>* damaged = nullptr);

    // Whether a version file's entry can be downloaded and checked safely; "" when it can,
    // otherwise the reason.
    static std::string Check(const std::string& key, const FileVersionInfo& entry);
    // The reason of the first entry of `version` that Check refuses; "" when all are usable.
    static std::string FirstRefused(const VersionConfig& version);
};
