/*
 * Keeps bundle sets current: the remote version file of a set is compared with the local one, the
 * bundles that differ are downloaded to staged files, and a commit moves them into place together.
 * LoadBundleSet drives this. AddToBundlesQueue makes a record per bundle and waits on its signal,
 * while Update and each finishing LoadBundle start queued records through CheckDownloadQueue. The
 * list, the index and the queue share the same record objects, and uncommittedSets holds back the
 * checked state of a set whose commit is still due. Records and sets are used without a lock.
 */
#include "content/RemoteBundleManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "boot/Log.h"
#include "boot/Logger.h"
#include "boot/PathHelper.h"
#include "boot/Platform.h"
#include "boot/StatisticsSink.h"
#include "boot/TimeEx.h"
#include "boot/RunEnv.h"
#include "boot/util/StringHelper.h"
#include "content/ApiServer.h"
#include "content/AtomicFile.h"
#include "content/BundleDownloadList.h"
#include "content/BundleFetcher.h"
#include "content/ContentSignature.h"
#include "content/PartialFiles.h"
#include "content/WebRequestAsync.h"
#include "engine/async/WhenAll.h"
#include "engine/core/PathRules.h"
#include "engine/net/Md5.h"
#include "engine/reflect/TypeBuilder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersionFile = "Version.txt";

void LogLine(const char* method, const std::string& text) { Logger::Log<RemoteBundleManager>(method, text); }
void LogError(const char* method, const std::string& text) { Logger::Error<RemoteBundleManager>(method, text); }

constexpr const char* kDamagedList = ".damaged-bundles";

// dir + "/" + file, or just file when dir is empty (a file at the top of the folder).
std::string JoinDir(const std::string& dir, const std::string& file) { return dir.empty() ? file : dir + "/" + file; }

// JoinDir as a checked relative path, or nullopt with an error line.
std::optional<std::string> JoinChecked(const char* method, const std::string& dir, const std::string& file) {
    std::string joined = JoinDir(dir, file);
    auto clean = engine::CleanRelativePath(joined);
    // The file part must also pass on its own, so a name that is acceptable only once joined to
    // its folder is refused.
    if (!clean || !engine::CleanRelativePath(file)) {
        LogError(method, "refused path '" + joined + "'");
        return std::nullopt;
    }
    return clean;
}

}  // namespace

std::string RemoteBundleManager::AppHotfixResPath() const { return PathHelper::AppHotfixResPath(); }

std::string RemoteBundleManager::PlatformName() const { return RunEnv::PlatformName(); }

// An empty result means the path was refused, and callers must test for it. With isStreaming, dir
// "a" and file "b" give the path "<platform>/StreamingAssets/a/b"; without it the path is just
// "a/b".
std::string RemoteBundleManager::GetRemoteFileUri(const std::string& dir, const std::string& file, bool isStreaming) {
    auto path = JoinChecked("GetRemoteFileUri", dir, file);
    if (!path) return "";
    if (!isStreaming) return ApiServer::CDN(*path, 1);
    return ApiServer::CDN(PlatformName() + "/StreamingAssets/" + *path, 1);
}

std::string RemoteBundleManager::GetRemoteBundleUri(const std::string& bundleName) {
    if (!engine::CleanRelativePath(bundleName)) {
        LogError("GetRemoteBundleUri", "refused path '" + bundleName + "'");
        return "";
    }
    return ApiServer::CDN(PlatformName() + "/StreamingAssets/" + bundleName, 0);
}

// The hotfix folder wins over the files shipped with the app. With checkNewExist false the hotfix
// path is returned even if nothing exists there, so the caller has to cope with a missing file.
std::string RemoteBundleManager::GetLocalAssetUri(const std::string& name, bool checkNewExist) {
    auto hotfix = engine::ResolveUnder(AppHotfixResPath(), name);
    if (!hotfix) {
        LogError("GetLocalAssetUri", "refused path '" + name + "'");
        return "";
    }
    std::error_code ec;
    if (checkNewExist && !fs::exists(*hotfix, ec)) return *engine::ResolveUnder(PathHelper::AppResPath(), name);
    return *hotfix;
}

// ---- records -------------------------------------------------------------------------------

RemoteBundleManager::Record RemoteBundleManager::Find(const std::string& name) const {
    auto it = bundleIndex.find(name);
    return it == bundleIndex.end() ? nullptr : it->second;
}

// The pointer does not keep the record alive: it may dangle after Remove, so it should not be held
// across a wait.
const AssetBundleData* RemoteBundleManager::FindRecord(const std::string& name) const { return Find(name).get(); }

// The index takes its copy first, because the move below empties the parameter. Adding a name
// twice would repoint the index but leave both records in the list, so an old record has to be
// removed beforehand.
void RemoteBundleManager::Add(Record record) {
    bundleIndex[record->Name] = record;
    bundles.push_back(std::move(record));
}

// Takes the record out of the list and the index only; an entry still in the download queue keeps
// its own reference and stays there.
void RemoteBundleManager::Remove(const std::string& name) {
    bundleIndex.erase(name);
    std::erase_if(bundles, [&](const Record& r) { return r->Name == name; });
}

// A CheckTime of 0 means not downloaded or marked damaged. Otherwise the record counts until its
// age exceeds BundleUpdateCheckTime; an age equal to the limit still passes.
bool RemoteBundleManager::isBundleChecked(const std::string& bundleName) const {
    Record r = Find(bundleName);
    if (!r || r->CheckTime < 1) return false;
    return static_cast<int64_t>(TimeEx::Now()) - r->CheckTime <= BundleUpdateCheckTime;
}

bool RemoteBundleManager::isBundleSetChecked(const std::string& setName) const {
    if (uncommittedSets.count(setName)) return false;
    // The first record found answers for the whole set by its age. A set without records is not
    // checked, which makes LoadBundleSet ask the server.
    for (const Record& r : bundles)
        if (r->SetName == setName) return isBundleChecked(r->Name);
    return false;
}

// Only finished bundles count, so progress moves in steps: with sizes 300 and 100 and just the
// first one finished, the result is 300 / 400 = 0.75, however far the second has come. The sums
// are 64-bit because several 32-bit sizes can exceed one. An unknown set gives 0 instead of a
// division by zero.
float RemoteBundleManager::GetBundleSetLoadProgress(const std::string& setName) const {
    int64_t total = 0, done = 0;
    for (const Record& r : bundles) {
        if (r->SetName != setName) continue;
        total += r->Size;
        if (r->CheckTime > 0) done += r->DownloadSize;
    }
    return total == 0 ? 0.0f : static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}

void RemoteBundleManager::SetBundleDownloadSize(const std::string& bundleName, int32_t size) {
    if (Record r = Find(bundleName)) r->DownloadSize = size;
}

// Settles a record: the time stamp makes isBundleChecked true, and the signal releases those
// waiting in AddToBundlesQueue. A failure leaves CheckTime untouched. The stamp is set first, so
// whoever the signal wakes already sees it.
void RemoteBundleManager::SetBundleDownloadCompleted(const std::string& bundleName, bool success) {
    Record r = Find(bundleName);
    if (!r) return;
    if (success) r->CheckTime = TimeEx::Now();
    r->Tcs.Resolve(success);  // a signal already resolved stays as it was
}

// ---- local and remote files ----------------------------------------------------------------

engine::Task<std::optional<std::string>> RemoteBundleManager::LoadRemoteConfig(std::string dir, std::string file, bool isStreaming) {
    std::string uri = GetRemoteFileUri(dir, file, isStreaming);
    if (uri.empty()) co_return std::nullopt;  // refused, or no content network yet
    // Tasks are named locals: no temporaries inside co_await expressions (see Bundle.cpp).
    engine::Task<std::optional<WebResponse>> download = WebRequestAsync::Get(uri);
    std::optional<WebResponse> response = co_await download;
    if (!response) co_return std::nullopt;
    co_return response->Text();
}

// Reads the hotfix copy if there is one, else the copy shipped with the app. A refused path and an
// exception while reading both end as no value, which LoadBundleSet treats as having no local
// version.
std::optional<std::string> RemoteBundleManager::LoadLocalConfig(const std::string& dir, const std::string& file) {
    try {
        auto rel = JoinChecked("LocalBundleSetVersion", dir, file);
        if (!rel) return std::nullopt;
        std::string path = GetLocalAssetUri(*rel, true);
        LogLine("LocalBundleSetVersion", "localUri : " + path);
        return Platform::ReadFile(path);
    } catch (const std::exception& e) {
        LogLine("LocalBundleSetVersion", std::string("Exception : ") + e.what());
        return std::nullopt;
    }
}

bool RemoteBundleManager::SaveLocalConfig(const std::string& dir, const std::string& file, const std::string& content) {
    const std::string what = "Save File," + dir + " - " + file;
    auto rel = JoinChecked("SaveLocalConfigError", dir, file);
    if (!rel) {
        LogError("SaveLocalConfigError", what + " : refused path");
        return false;
    }
    std::string error;
    // The two parts are joined without a separator, so AppHotfixResPath has to end with one.
    if (!AtomicFile::Write(AppHotfixResPath() + *rel, content, &error)) {
        LogError("SaveLocalConfigError", what + " : " + error);
        return false;
    }
    LogLine("SaveLocalConfigOK", what);
    return true;
}

// Adapts SaveLocalConfig to the callback that recovery uses: "a/b/Version.txt" is split at the
// last slash into the folder "a/b" and the file "Version.txt". A path without a slash names no set
// folder and is reported as a failed write.
HotfixCommit::WriteVersion RemoteBundleManager::VersionWriter() {
    return [this](const std::string& rel, const std::string& text) {
        auto slash = rel.find_last_of('/');
        if (slash == std::string::npos) return false;
        return SaveLocalConfig(rel.substr(0, slash), rel.substr(slash + 1), text);
    };
}

// Clears leftovers of other processes and then completes interrupted commits, so it belongs before
// the first use of a bundle.
void RemoteBundleManager::Init() {
    for (const std::string& path : PartialFiles::RemoveStale(AppHotfixResPath()))
        LogLine("RecoverInterruptedUpdate", "removed the unfinished download '" + path + "'");
    RecoverInterruptedUpdate();
}

void RemoteBundleManager::RecoverInterruptedUpdate() {
    std::vector<std::string> errors;
    const int recovered = HotfixCommit::RecoverAll(AppHotfixResPath(), VersionWriter(), &errors);
    for (const auto& e : errors) LogError("RecoverInterruptedUpdate", e);
    if (recovered > 0) LogLine("RecoverInterruptedUpdate", StringHelper::Fmt("completed {0} interrupted update(s)", recovered));
}

void RemoteBundleManager::RecoverInterruptedUpdate(const std::string& setName) {
    bool recovered = false;
    std::string error;
    if (!HotfixCommit::Recover(AppHotfixResPath(), setName, VersionWriter(), &recovered, &error))
        LogError("RecoverInterruptedUpdate", error);
    else if (recovered)
        LogLine("RecoverInterruptedUpdate", "completed an interrupted update of " + setName);
}

// Hands the staged files and the version text to HotfixCommit. The writer ignores the path it is
// given and stores the text under this set's own folder; it captures locals by reference, so it
// must not outlive the call.
bool RemoteBundleManager::Commit(const std::string& setName, const std::vector<FileVersionInfo>& list, const std::string& versionText) {
    std::vector<std::string> files;
    files.reserve(list.size());
    for (auto& f : list) files.push_back(f.File);
    auto write = [&](const std::string&, const std::string& text) { return SaveLocalConfig(setName, kVersionFile, text); };
    std::string error;
    if (!HotfixCommit::Commit(AppHotfixResPath(), setName, files, versionText, write, &error)) {
        LogError("LoadBundleSet", setName + " : " + error);
        return false;
    }
    return true;
}

// ---- damaged bundles -----------------------------------------------------------------------

void RemoteBundleManager::LoadDamaged() {
    if (damagedLoaded) return;
    // Set before reading, so an unreadable file is logged once and not parsed again on each call.
    damagedLoaded = true;
    std::ifstream in(AppHotfixResPath() + kDamagedList, std::ios::binary);
    if (!in) return;
    try {
        // The whole list is converted before the first insert, so a malformed file adds no names
        // at all.
        for (auto& name : nlohmann::json::parse(in).get<std::vector<std::string>>()) damaged.insert(name);
    } catch (const std::exception& e) {
        LogError("MarkDamaged", std::string("unreadable list of damaged bundles: ") + e.what());
    }
}

void RemoteBundleManager::SaveDamaged() {
    std::vector<std::string> names(damaged.begin(), damaged.end());
    // Sorting makes the same set of names always produce the same file text.
    std::sort(names.begin(), names.end());
    std::string error;
    const std::string path = AppHotfixResPath() + kDamagedList;
    // No names means no file, which LoadDamaged reads back as an empty list.
    if (names.empty()) {
        std::error_code ec;
        fs::remove(path, ec);
    } else if (!AtomicFile::Write(path, nlohmann::json(names).dump(), &error)) {
        LogError("MarkDamaged", error);
    }
}

void RemoteBundleManager::MarkDamaged(const std::string& bundleName) {
    if (!engine::CleanRelativePath(bundleName)) return;
    LoadDamaged();
    // A name that is already listed stops here, so repeated reports of one bundle neither rewrite
    // the file nor log again.
    if (!damaged.insert(bundleName).second) return;
    SaveDamaged();
    // Its set must look again, even within the hour.
    if (Record r = Find(bundleName)) {
        r->CheckTime = 0;
        // The set is marked as well because isBundleSetChecked looks at one record only, and that
        // may belong to another bundle.
        uncommittedSets.insert(r->SetName);
    }
    LogError("MarkDamaged", bundleName + " is damaged; the next update downloads it again");
}

bool RemoteBundleManager::IsMarkedDamaged(const std::string& bundleName) const {
    // The list is loaded on first use even through a const call; the cast relies on the manager
    // itself not being a const object.
    const_cast<RemoteBundleManager*>(this)->LoadDamaged();
    return damaged.count(bundleName) > 0;
}

// ---- bundle sets ---------------------------------------------------------------------------

namespace {
void LogListEntry(const std::string& key, const std::string& path) {
    Logger::Log<RemoteBundleManager>("LoadBundleSet", "local path : " + key + " local = " + path);
}
}  // namespace

// Gives a version only if the text parses, no entry is refused and, where signatures are
// configured, the signature matches. Each failure yields no value, so the caller handles a bad
// file just like an unreachable server. Parameters are taken by value because the coroutine still
// needs them after a wait, when a caller's string may be gone.
engine::Task<std::optional<VersionConfig>> RemoteBundleManager::LoadRemoteVersion(std::string setName) {
    engine::Task<std::optional<std::string>> remoteLoad = LoadRemoteConfig(setName, kVersionFile, true);
    std::optional<std::string> remoteText = co_await remoteLoad;
    if (!remoteText || remoteText->empty()) co_return std::nullopt;
    std::string error;
    std::optional<VersionConfig> remote = VersionConfig::FromJson(*remoteText, &error);
    if (!remote) {
        LogLine("LoadBundleSet", setName + " Remote Config Exception:" + error);
        co_return std::nullopt;
    }
    // An entry that cannot be checked safely makes the whole file unusable: nothing of it is
    // downloaded, and the set goes on with its local copy.
    if (std::string why = BundleDownloadList::FirstRefused(*remote); !why.empty()) {
        LogError("LoadBundleSet", setName + " : the remote \"Version.txt\" is unusable and treated as missing: " + why);
        co_return std::nullopt;
    }
    if (ContentSignature::Configured()) {
        engine::Task<std::optional<std::string>> sigLoad = LoadRemoteConfig(setName, ContentSignature::SignatureFile, true);
        std::optional<std::string> signature = co_await sigLoad;
        std::string why = !signature ? std::string("it has no signature (\"") + ContentSignature::SignatureFile + "\" is missing)"
                                     : ContentSignature::Verify(*remoteText, *signature);
        if (!why.empty()) {
            LogError("LoadBundleSet", setName + " : the remote \"Version.txt\" is treated as missing: " + why);
            co_return std::nullopt;
        }
    }
    co_return remote;
}

// Brings one set up to date. True means the set can be used, which includes running on an existing
// local version when the server gives none; false means there is no version at all, or that the
// list, a download or the commit failed.
engine::Task<bool> RemoteBundleManager::LoadBundleSet(std::string setName, int32_t priority) {
    LogLine("LoadBundleSet", StringHelper::Fmt("{0} : {1}", setName, priority));
    // Comes before the checks, so that the local version file read further down is the one of the
    // completed update.
    RecoverInterruptedUpdate(setName);
    if (isBundleSetChecked(setName)) co_return true;

    engine::Task<std::optional<VersionConfig>> remoteLoad = LoadRemoteVersion(setName);
    std::optional<VersionConfig> remote = co_await remoteLoad;
    // Read after the wait, so a version stored in the meantime is the one compared.
    std::optional<std::string> localText = LoadLocalConfig(setName, kVersionFile);

    std::optional<VersionConfig> local;
    std::string error;
    if (localText && !localText->empty()) {
        local = VersionConfig::FromJson(*localText, &error);
        if (!local) LogLine("LoadBundleSet", setName + " Local Config Exception:" + error);
    }
    LogLine("LoadBundleSet", StringHelper::Fmt("{0} remote = {1}, local = {2}", setName, remote.has_value(), local.has_value()));
    // Without a remote version the set is usable exactly when a local one could be parsed.
    if (!remote) co_return local.has_value();
    // An older remote never replaces a newer local copy: remote 7 against local 9 ends here. Equal
    // versions go on, since files may still be missing or marked damaged.
    if (local && remote->Version < local->Version) co_return true;

    const std::string hotfix = AppHotfixResPath();
    const std::string localPath = GetLocalAssetUri(setName + "/" + kVersionFile, true);
    // A prefix test: rfind starting at position 0 can match only at the very beginning. It tells
    // Build whether the local version came from the hotfix folder or from the app.
    const bool localInHotfix = !localPath.empty() && localPath.rfind(hotfix, 0) == 0;
    LoadDamaged();
    BundleDownloadList list = BundleDownloadList::Build(*remote, local ? &*local : nullptr, localInHotfix, hotfix,
                                                        Logger::Enabel() ? &LogListEntry : nullptr, &damaged);
    if (!list.refused.empty()) {
        LogError("LoadBundleSet", setName + " : " + list.refused);
        co_return false;
    }
    LogLine("LoadBundleSet", StringHelper::Fmt("{0} list = {1}", setName, list.files.size()));
    // Nothing to fetch, so there is no commit and the local version file stays as it is. No
    // records are made either, so a set that has none will ask the server again on its next call.
    if (list.files.empty()) {
        uncommittedSets.erase(setName);
        co_return true;
    }

    // Until its commit the set is not checked, so a failed update is looked at again by the
    // next call, which lists what is still missing.
    uncommittedSets.insert(setName);
    engine::Task<bool> queued = AddToBundlesQueue(setName, list.files, priority, {});
    bool ok = co_await queued;
    if (!ok) co_return false;
    // Every bundle arrived: move them into place, the version file last.
    if (!Commit(setName, list.files, remote->ToJson())) co_return false;
    uncommittedSets.erase(setName);
    bool repaired = false;
    // The erase stands left of the || on purpose: the other way round, the first repaired name
    // would short-circuit the test and leave the remaining names in the list.
    for (const auto& f : list.files) repaired = damaged.erase(f.File) > 0 || repaired;
    if (repaired) SaveDamaged();
    co_return true;
}

// Gives each listed bundle a record and a place in the queue, then waits for the new ones. The
// list is a copy, since the caller's vector need not last through the waits. The result is true
// only if all the awaited downloads succeeded.
engine::Task<bool> RemoteBundleManager::AddToBundlesQueue(std::string setName, std::vector<FileVersionInfo> list, int32_t priority,
                                                          std::function<void(float)> progress) {
    std::vector<engine::Future<bool>> awaited;
    for (const FileVersionInfo& entry : list) {
        const std::string& key = entry.File;
        // A bundle that already has a record is not queued beside it. Waiting lets a download
        // still under way finish first, and its result decides whether the record is replaced.
        if (Record existing = Find(key)) {
            engine::Future<bool> outcome = existing->Tcs.GetFuture();
            bool succeeded = false;
            try {
                succeeded = co_await outcome;
            } catch (const std::exception&) {
                succeeded = false;
            }
            // A record of other content (the remote set changed since it downloaded) is stale
            // too: keeping it would store a version file that claims bytes we never fetched.
            if (!succeeded || existing->MD5 != entry.MD5) {
                Remove(key);
                LogLine("AddToBundlesQueue", "Reload : " + key);
            }
        }
        if (!Find(key)) {
            auto record = std::make_shared<AssetBundleData>();
            record->SetName = setName;
            record->Name = entry.File;
            record->MD5 = entry.MD5;
            // Record sizes are 32-bit: an entry of 3000000000 is held as 2147483647 and a negative
            // one as 0, where a plain cast would wrap.
            record->Size = static_cast<int32_t>(std::clamp<int64_t>(entry.Size, 0, INT32_MAX));
            record->Priority = priority;
            Add(record);
            bundleDownloadQueue.Add(record);
            awaited.push_back(record->Tcs.GetFuture());
        }
    }
    // Higher priority comes first: for a = 5 and b = 2 the result is -3, which puts a ahead. The
    // sort covers entries other sets have queued too, and is done before this call starts waiting.
    bundleDownloadQueue.Sort([](const Record& a, const Record& b) { return b->Priority - a->Priority; });
    bool all = true;
    for (auto& f : awaited) {
        try {
            // The wait stands before the && so that it happens even after a failure; the caller
            // gets its answer only once no awaited download is still running.
            all = (co_await f) && all;
        } catch (const std::exception&) {
            all = false;
        }
    }
    co_return all;
}

void RemoteBundleManager::CheckDownloadQueue(int32_t maxTask) {
    while (currentDownloadCount.load() <= maxTask && bundleDownloadQueue.Count() > 0) {
        Record r = bundleDownloadQueue.Shift();
        if (!r) break;
        LoadBundle(r->Name, r->Size, r->MD5);  // raises the counter before its first wait
    }
}

void RemoteBundleManager::Update() { CheckDownloadQueue(MaxBundleTaskCount); }

// Downloads one bundle to its staged path and checks size and MD5; moving it into place is left to
// Commit. It reports through the record's signal as well as its result, because CheckDownloadQueue
// does not wait for the returned task.
engine::Task<bool> RemoteBundleManager::LoadBundle(std::string bundleName, int32_t size, std::string md5) {
    if (isBundleChecked(bundleName)) {
        // The signal is resolved here too, otherwise a caller waiting on this record would never
        // continue.
        if (Record r = Find(bundleName)) r->Tcs.Resolve(true);
        co_return true;
    }
    // Raised only after the early return above, which therefore has nothing to lower.
    ++currentDownloadCount;
    bool ok = false;
    bool failedCheck = false;
    std::string uri;
    std::string staged;
    try {
        std::string root = GetRemoteBundleUri(bundleName);
        auto target = engine::ResolveUnder(AppHotfixResPath(), bundleName);
        if (root.empty() || !target) throw std::runtime_error("no address for bundle '" + bundleName + "'");
        // The hash in the query gives changed content a different address from the old one.
        uri = root + "?md5=" + md5;
        LogLine("LoadBundle", uri);
        SetBundleDownloadSize(bundleName, 0);
        // A weak reference, so a progress call that arrives after the record was removed does
        // nothing and does not keep it alive.
        std::weak_ptr<AssetBundleData> weak = Find(bundleName);
        auto progress = [weak, size](float p) {
            // For size 1000 and p = 0.25 this stores 250. The product is made in double because a
            // float is exact for whole numbers only up to 16777216, and the clamp keeps the result
            // between 0 and size.
            if (auto r = weak.lock()) r->DownloadSize = static_cast<int32_t>(static_cast<double>(size) * std::clamp(p, 0.0f, 1.0f));
        };
        staged = HotfixCommit::StagedPath(*target);
        // Received, hashed and written off the main thread.
        engine::Task<std::optional<engine::HttpResponse>> download = BundleFetcher::Get(uri, staged, size, md5, progress);
        std::optional<engine::HttpResponse> response = co_await download;
        if (response) {
            SetBundleDownloadSize(bundleName, size);
            // Assumed failed until both checks pass. It stays false when no response came, which
            // separates a wrong body, whose staged file is deleted, from a broken transfer, whose
            // part is kept.
            failedCheck = true;
            if (response->size != size) {
                std::string text = StringHelper::Fmt("{0}, SIZE ERROR : {1}, {2}", bundleName, response->size, size);
                StatisticsSink::Current().Error("LoadBundle", text);
                LogError("LoadBundle", text);
            } else if (!engine::Md5::SameHex(response->md5, md5)) {
                std::string text = StringHelper::Fmt("{0}, MD5 ERROR : {1}, {2}", bundleName, response->md5, md5);
                StatisticsSink::Current().Error("LoadBundle", text);
                LogError("LoadBundle", text);
            } else {
                LogLine("LoadBundle", "Cache : " + uri);
                ok = true;
                failedCheck = false;
            }
        }
    } catch (const std::exception& e) {
        LogLine("LoadBundle", "Exception : " + uri + ", " + e.what());
        Log::Error(std::string("LoadBundle ") + bundleName + ": " + e.what());
        ok = false;
    }
    if (failedCheck && !staged.empty()) {
        std::error_code ec;
        fs::remove(staged, ec);  // a body that failed its checks is never used
    }
    // A transfer that broke off keeps its part: the next attempt resumes it.
    SetBundleDownloadCompleted(bundleName, ok);
    // Must come before the next line, or this finished download would still occupy a slot when the
    // queue is examined.
    --currentDownloadCount;
    // The freed slot takes the next queued bundle now rather than at the next frame tick.
    CheckDownloadQueue(MaxBundleTaskCount);
    co_return ok;
}

// Forgets the state in memory only: the damaged list on disk stays and is read again on next use.
// No download may be running, since its end would lower the counter from 0 to -1.
void RemoteBundleManager::ResetForTests() {
    uncommittedSets.clear();
    damaged.clear();
    damagedLoaded = false;
    bundles.clear();
    bundleIndex.clear();
    bundleDownloadQueue.Clear();
    currentDownloadCount = 0;
}

// Exposes part of the manager to scripts as static methods, each looking up the instance at call
// time. SaveLocalConfig drops its result here, so a script is not told about a failed write; only
// the log shows it.
void RemoteBundleManager::Register(engine::TypeRegistry& r) {
    r.Static("RemoteBundleManager")
        .StaticMethod("GetBundleSetLoadProgress", [](const std::string& set) { return Instance().GetBundleSetLoadProgress(set); })
        .StaticMethod("isBundleSetChecked", [](const std::string& set) { return Instance().isBundleSetChecked(set); })
        .StaticMethod("isBundleChecked", [](const std::string& name) { return Instance().isBundleChecked(name); })
        .StaticMethod("GetLocalAssetUri", [](const std::string& name, bool check) { return Instance().GetLocalAssetUri(name, check); })
        .StaticMethod("SaveLocalConfig", [](const std::string& dir, const std::string& file, const std::string& content) {
            Instance().SaveLocalConfig(dir, file, content);
        });
}
