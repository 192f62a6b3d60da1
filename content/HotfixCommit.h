#pragma once
// Moving a downloaded bundle set into the hotfix folder as one step.
//
// While a set updates, each bundle is downloaded, checked, flushed to disk and kept beside its
// place as StagedPath(target); the hotfix copies in use do not change. When every bundle of the
// set arrived, Commit writes the set's journal (the files to move and the new version file),
// renames the staged files over their targets, writes the version file last and removes the
// journal. A crash or kill before the journal exists leaves the old set; after it, Recover (run
// at the next start) completes the move. So the next start never takes a mixture of old and new
// bundles for current.
//
// Each set has its own journal ("<set>/.update-journal" in the hotfix folder), so two sets
// committing at once never overwrite each other's. A journal is applied only when it agrees with
// the version text it carries: every file it moves is an entry of that text, and every staged
// file still waiting has the entry's size and MD5. One that does not is dropped with an error,
// and nothing of it is moved. (A journal of older builds, ".update-journal" at the top of the
// hotfix folder, is still completed the same way.)
#include <functional>
#include <string>
#include <vector>

class HotfixCommit {
public:
    // "<bundle>.download" beside the bundle.
    static std::string StagedPath(const std::string& target) { return target + ".download"; }
    // The set's journal; `hotfixRoot` ends with '/'.
    static std::string JournalPath(const std::string& hotfixRoot, const std::string& setName) {
        return hotfixRoot + setName + "/.update-journal";
    }
    static std::string LegacyJournalPath(const std::string& hotfixRoot) { return hotfixRoot + ".update-journal"; }

    // Writes the version file (relative path under the hotfix folder, text); false on failure.
    using WriteVersion = std::function<bool(const std::string& relPath, const std::string& text)>;

    // `files` are bundle names (relative to `hotfixRoot`). Staged files that are missing are
    // skipped when their target is already in place with its size (another set moved it). false
    // with `error` set when a step failed; the journal then stays, and Recover tries again.
    static bool Commit(const std::string& hotfixRoot, const std::string& setName, const std::vector<std::string>& files,
                       const std::string& versionText, const WriteVersion& writeVersion, std::string* error);
    // Completes the interrupted commit of one set. Returns false (with `error`) when a journal
    // was found but could not be completed or was dropped; true otherwise. `recovered` tells
    // whether there was one.
    static bool Recover(const std::string& hotfixRoot, const std::string& setName, const WriteVersion& writeVersion,
                        bool* recovered, std::string* error);
    // Recover for every journal under the hotfix folder (the start of a run). `errors` gets one
    // line per journal that could not be completed; returns how many were completed.
    static int RecoverAll(const std::string& hotfixRoot, const WriteVersion& writeVersion, std::vector<std::string>* errors);
};
