#pragma once
// Leftovers of writes that a killed process never finished: the temporary files of downloads
// saved to a file ("<target>.<pid>.<n>.part") and of atomic replacements ("<target>.tmp<pid>").
// Nothing ever continues them, so they are removed at the start of a run. Files of the running
// process are kept. A staged bundle ("<bundle>.download") is not one of them: its download is
// resumed (see BundleFetcher).
#include <string>
#include <vector>

class PartialFiles {
public:
    // Whether `fileName` (no folder) is such a leftover of a process other than `ownPid`.
    static bool IsStale(const std::string& fileName, long ownPid);
    // Removes every stale leftover under `folder` (recursively); returns the paths removed.
    static std::vector<std::string> RemoveStale(const std::string& folder);
};
