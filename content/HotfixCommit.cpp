/*
 * Swaps a set's staged bundles for the ones in use by way of a journal on disk. Commit checks that
 * each file is staged or in place, syncs the staged copies, writes the journal and calls Finish;
 * Recover and RecoverAll read a journal back, check it and end in the same Finish. That shared
 * part can run again after a stop, because files already moved are skipped and the journal is
 * removed last.
 */
#include "content/HotfixCommit.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "content/AtomicFile.h"
#include "content/VersionConfig.h"
#include "engine/core/PathRules.h"
#include "engine/net/Md5.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace hotfix_commit {
namespace {

// JournalPath and LegacyJournalPath in the header spell this name out again; RecoverAll finds
// journals by this one, so they must stay equal.
constexpr const char* kJournalName = ".update-journal";
constexpr const char* kVersionName = "Version.txt";

// Syncs the staged files of `files` to disk: the hotfix folder's whole file system in one call
// where the system offers it (one flush for the batch instead of one per bundle), else each file.
std::string SyncStaged(const std::string& root, const std::vector<std::string>& files) {
#if defined(__linux__)
    // syncfs takes any descriptor on the file system, so opening the folder is enough; if the open
    // or the sync fails, the per-file loop below takes over.
    const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool synced = ::syncfs(dir) == 0;
        ::close(dir);
        if (synced) return "";
    }
#endif
    for (const auto& name : files) {
        auto target = engine::ResolveUnder(root, name);
        if (!target) continue;
        const std::string staged = HotfixCommit::StagedPath(*target);
        const int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;  // in place already
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) return "cannot flush '" + staged + "' to disk";
    }
    return "";
}

// Stored as a JSON object with the keys "files", "version" and "text"; Commit writes them and
// RecoverJournal reads them, so a renamed key breaks journals already on disk.
struct Journal {
    std::vector<std::string> files;
    std::string versionRelPath;
    std::string versionText;
};

// Whether the journal agrees with its version text (see the header); "" when it does.
std::string Check(const std::string& root, const Journal& j) {
    auto version = VersionConfig::FromJson(j.versionText);
    if (!version) return "its version text is not a version file";
    for (const auto& name : j.files) {
        auto entry = version->FileInfoDict.find(name);
        if (entry == version->FileInfoDict.end()) return "'" + name + "' is not an entry of its version text";
        auto target = engine::ResolveUnder(root, name);
        if (!target) return "refused path '" + name + "'";
        const std::string staged = HotfixCommit::StagedPath(*target);
        std::error_code ec;
        if (!fs::exists(staged, ec)) continue;  // moved already
        // The size is compared first, so a cut-off file is refused without hashing it.
        const auto size = fs::file_size(staged, ec);
        if (ec || static_cast<int64_t>(size) != entry->second.Size)
            return "the staged '" + name + "' does not have the size of its entry";
        if (!engine::Md5::SameHex(engine::Md5::FileHex(staged), entry->second.MD5)) return "the staged '" + name + "' does not match its MD5";
    }
    return "";
}

// Can be run again after a stop. If the first of three files was renamed, its staged copy is gone,
// so the next run skips it and moves the other two.
bool MoveAll(const std::string& root, const std::vector<std::string>& files, std::string* error) {
    for (const auto& name : files) {
        auto target = engine::ResolveUnder(root, name);
        if (!target) {
            if (error) *error = "refused path '" + name + "'";
            return false;
        }
        std::string staged = HotfixCommit::StagedPath(*target);
        std::error_code ec;
        if (!fs::exists(staged, ec)) continue;
        // The staged file lies in the target's own folder, so the rename replaces the target in
        // one step instead of copying bytes.
        fs::rename(staged, *target, ec);
        if (ec) {
            if (error) *error = "cannot move '" + staged + "' into place: " + ec.message();
            return false;
        }
    }
    return true;
}

bool Finish(const std::string& root, const std::string& journalPath, const Journal& j,
            const HotfixCommit::WriteVersion& writeVersion, std::string* error) {
    // The version file follows the bundles, so it does not name files that are still waiting; a
    // failure in either step returns with the journal in place for another try.
    if (!MoveAll(root, j.files, error)) return false;
    if (!writeVersion(j.versionRelPath, j.versionText)) {
        if (error) *error = "cannot write '" + j.versionRelPath + "'";
        return false;
    }
    std::error_code ec;
    fs::remove(journalPath, ec);
    return true;
}

// Reads, checks and completes the journal at `path`; see Recover.
bool RecoverJournal(const std::string& root, const std::string& path, const HotfixCommit::WriteVersion& writeVersion,
                    bool* recovered, std::string* error) {
    if (recovered) *recovered = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    if (recovered) *recovered = true;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    Journal j;
    auto drop = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(path, ec);
        if (error) *error = why;
        return false;
    };
    try {
        json parsed = json::parse(text);
        j.files = parsed.at("files").get<std::vector<std::string>>();
        j.versionRelPath = parsed.at("version").get<std::string>();
        j.versionText = parsed.at("text").get<std::string>();
    } catch (const std::exception& e) {
        // Written atomically, so a damaged journal was never ours to complete: drop it.
        return drop(std::string("unreadable update journal '") + path + "': " + e.what());
    }
    // The version path comes from the journal, so it must be a clean relative path ending in the
    // version name: "hall/Version.txt" passes, "hall/other.txt" is dropped.
    auto clean = engine::CleanRelativePath(j.versionRelPath);
    if (!clean || fs::path(*clean).filename() != kVersionName) return drop("update journal '" + path + "': refused path '" + j.versionRelPath + "'");
    // Check goes through the whole list before Finish renames the first file, so a bad last entry
    // still leaves the targets as they were.
    if (std::string why = Check(root, j); !why.empty())
        return drop("update journal '" + path + "' does not agree with its version text (" + why + "); nothing of it was applied");
    return Finish(root, path, j, writeVersion, error);
}

}  // namespace
}  // namespace hotfix_commit

bool HotfixCommit::Commit(const std::string& root, const std::string& setName, const std::vector<std::string>& files,
                          const std::string& versionText, const WriteVersion& writeVersion, std::string* error) {
    hotfix_commit::Journal j{files, setName + "/" + hotfix_commit::kVersionName, versionText};
    // Every file is either staged or already in place (moved by another set that shares it).
    for (const auto& name : files) {
        auto target = engine::ResolveUnder(root, name);
        if (!target) {
            if (error) *error = "refused path '" + name + "'";
            return false;
        }
        std::error_code ec;
        if (!fs::exists(StagedPath(*target), ec) && !fs::exists(*target, ec)) {
            if (error) *error = "'" + name + "' was neither downloaded nor in place";
            return false;
        }
    }
    // The staged bundles reach the disk before anything makes them current.
    if (std::string why = hotfix_commit::SyncStaged(root, files); !why.empty()) {
        if (error) *error = why;
        return false;
    }
    json journal = {{"files", files}, {"version", j.versionRelPath}, {"text", versionText}};
    const std::string path = JournalPath(root, setName);
    // Up to here a failure leaves the old set untouched; once the journal is written, the change
    // is decided and an interrupted move is completed by Recover.
    if (!AtomicFile::Write(path, journal.dump(), error)) return false;
    return hotfix_commit::Finish(root, path, j, writeVersion, error);
}

bool HotfixCommit::Recover(const std::string& root, const std::string& setName, const WriteVersion& writeVersion,
                           bool* recovered, std::string* error) {
    // A name that is not a clean relative path is treated as having no journal, which is not an
    // error.
    if (!engine::CleanRelativePath(setName)) {
        if (recovered) *recovered = false;
        return true;
    }
    return hotfix_commit::RecoverJournal(root, JournalPath(root, setName), writeVersion, recovered, error);
}

int HotfixCommit::RecoverAll(const std::string& root, const WriteVersion& writeVersion, std::vector<std::string>* errors) {
    // Paths are collected first because recovery renames and deletes files, which would disturb a
    // running walk. An error ends the walk, and the journals found until then are still processed.
    std::vector<std::string> journals;
    std::error_code ec;
    if (fs::exists(LegacyJournalPath(root), ec)) journals.push_back(LegacyJournalPath(root));
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        // The top-level journal was added above; leaving it out here keeps it from being run
        // twice.
        if (it->path().filename() == hotfix_commit::kJournalName && it->is_regular_file(ec) && it->path().string() != LegacyJournalPath(root))
            journals.push_back(it->path().string());
    }
    int done = 0;
    for (const auto& path : journals) {
        bool recovered = false;
        std::string error;
        if (!hotfix_commit::RecoverJournal(root, path, writeVersion, &recovered, &error)) {
            if (errors) errors->push_back(error);
        } else if (recovered) {
            ++done;
        }
    }
    return done;
}
