#pragma once
// Moving a downloaded bundle set into the hotfix folder as one step.
//
// While a set updates, each bundle is downloaded, checked and kept beside its place as
// StagedPath(target); the hotfix copies in use do not change. When every bundle of the set
// arrived, Commit writes a journal (the files to move and the new version file), renames the
// staged files over their targets, writes the version file last and removes the journal. A crash
// or kill before the journal exists leaves the old set; after it, Recover (run at the next start)
// completes the move. So the next start never takes a mixture of old and new bundles for current.
#include <functional>
#include <string>
#include <vector>

class HotfixCommit {
public:
    // "<bundle>.download" beside the bundle.
    static std::string StagedPath(const std::string& target) { return target + ".download"; }
    static std::string JournalPath(const std::string& hotfixRoot) { return hotfixRoot + ".update-journal"; }

    // Writes the version file (relative path under the hotfix folder, text); false on failure.
    using WriteVersion = std::function<bool(const std::string& relPath, const std::string& text)>;

    // `files` are bundle names (relative to `hotfixRoot`, which ends with '/'). Staged files that
    // are missing are skipped (another set moved them already). false with `error` set when a
    // step failed; the journal then stays, and Recover tries again.
    static bool Commit(const std::string& hotfixRoot, const std::vector<std::string>& files, const std::string& versionRelPath,
                       const std::string& versionText, const WriteVersion& writeVersion, std::string* error);
    // Completes an interrupted commit. Returns false (with `error`) when a journal was found but
    // could not be completed; true otherwise. `recovered` tells whether there was one.
    static bool Recover(const std::string& hotfixRoot, const WriteVersion& writeVersion, bool* recovered, std::string* error);
};
