#pragma once
// Brings bundle sets up to date from the content network (see docs/content-format.md, "Bundle
// sets"). A set lives in up to three places: the packaged assets folder, the hotfix folder
// (persistent data + "/game/") and the content network under "<platform>/StreamingAssets/".
//
// LoadBundleSet downloads the remote "Version.txt", compares it with the local one, queues the
// new, changed or damaged bundles by priority and completes when they all arrived. The frame tick
// calls Update(), which starts queued downloads (up to five at once); a finished download hands
// its slot to the next queued bundle at once. Each bundle streams into its staged file beside its
// place (resumed after an interruption, see BundleFetcher), is checked by size and MD5, and the
// whole set is moved into place when every bundle arrived, the version file last
// (HotfixCommit). A set counts as checked only once its update was committed. A remote version
// file that is unusable (an entry that could not be checked safely, or, with a content key
// configured, no valid signature) is treated as missing. Bundles that failed to open are marked
// (MarkDamaged) and downloaded again by the next update. Nothing in use is deleted from the
// hotfix folder.
//
// Main thread only, except the download queue (lock-protected) and the download counter (atomic).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "boot/Singleton.h"
#include "boot/util/ConcurrentList.h"
#include "content/AssetBundleData.h"
#include "content/FileVersionInfo.h"
#include "content/HotfixCommit.h"
#include "content/VersionConfig.h"
#include "engine/async/Task.h"
#include "engine/reflect/TypeRegistry.h"

class RemoteBundleManager : public Singleton<RemoteBundleManager> {
public:
    static constexpr int32_t BundleUpdateCheckTime = 3600;
    static constexpr int32_t MaxBundleTaskCount = 4;

    // The start of a run: completes every update that a crash interrupted while it moved into
    // place, and removes the leftovers of interrupted writes (PartialFiles).
    void Init() override;

    // The hotfix folder (ends with '/').
    std::string AppHotfixResPath() const;

    // Locations. Names are relative paths; a refused one (absolute, "..", backslash, NUL) gives
    // "" with an error line.
    std::string GetRemoteFileUri(const std::string& dir, const std::string& file, bool isStreaming);
    std::string GetRemoteBundleUri(const std::string& bundleName);
    // The hotfix copy; with `checkNewExist`, the packaged copy when there is no hotfix copy.
    std::string GetLocalAssetUri(const std::string& name, bool checkNewExist);

    // True when the set is usable: up to date, or nothing could be checked but a local version
    // exists. False when a download failed or no version file is available at all.
    engine::Task<bool> LoadBundleSet(std::string setName, int32_t priority);
    // Queues the listed files and completes when all finished; true when all succeeded.
    engine::Task<bool> AddToBundlesQueue(std::string setName, std::vector<FileVersionInfo> list, int32_t priority,
                                         std::function<void(float)> progress);
    // Downloads one bundle beside its place in the hotfix folder. Started by the queue.
    engine::Task<bool> LoadBundle(std::string bundleName, int32_t size, std::string md5);
    // Starts queued downloads while fewer than maxTask + 1 run.
    void CheckDownloadQueue(int32_t maxTask);
    // The frame tick's call: CheckDownloadQueue(MaxBundleTaskCount).
    void Update();

    // Done bytes of the set's finished bundles over the bytes of all its bundles; 0 when none.
    float GetBundleSetLoadProgress(const std::string& setName) const;
    bool isBundleSetChecked(const std::string& setName) const;
    bool isBundleChecked(const std::string& bundleName) const;
    void SetBundleDownloadSize(const std::string& bundleName, int32_t size);
    void SetBundleDownloadCompleted(const std::string& bundleName, bool success);

    // The text of a content network file, or nothing on any failure.
    engine::Task<std::optional<std::string>> LoadRemoteConfig(std::string dir, std::string file, bool isStreaming);
    // The text of the local file (hotfix copy, else packaged copy; "" when it cannot be read), or
    // nothing when the name is refused or reading failed unexpectedly.
    std::optional<std::string> LoadLocalConfig(const std::string& dir, const std::string& file);
    // Replaces hotfix folder + dir + "/" + file with `content` (atomically). Never raises; false
    // when nothing was written.
    bool SaveLocalConfig(const std::string& dir, const std::string& file, const std::string& content);

    // Completes every update whose move into place was interrupted (the start of a run).
    void RecoverInterruptedUpdate();
    // The same for one set (every LoadBundleSet call does this first).
    void RecoverInterruptedUpdate(const std::string& setName);

    // A bundle whose file failed to open or read: logged by the caller; remembered (in the
    // hotfix folder, so across runs) until an update downloaded it again.
    void MarkDamaged(const std::string& bundleName);
    bool IsMarkedDamaged(const std::string& bundleName) const;

    // Records, queue and counter (read-only views for diagnostics and tests).
    const AssetBundleData* FindRecord(const std::string& bundleName) const;
    int QueuedCount() const { return bundleDownloadQueue.Count(); }
    int32_t RunningCount() const { return currentDownloadCount.load(); }

    static void Register(engine::TypeRegistry& r);
    // Forgets every record and queued download (tests; nothing may be running).
    void ResetForTests();

private:
    using Record = std::shared_ptr<AssetBundleData>;
    Record Find(const std::string& name) const;
    void Add(Record record);
    void Remove(const std::string& name);
    std::string PlatformName() const;
    bool Commit(const std::string& setName, const std::vector<FileVersionInfo>& list, const std::string& versionText);
    // The remote version file, or nullopt when it is missing or unusable (with its error line).
    engine::Task<std::optional<VersionConfig>> LoadRemoteVersion(std::string setName);
    void LoadDamaged();
    void SaveDamaged();
    HotfixCommit::WriteVersion VersionWriter();

    // Every bundle queued in this run, in insertion order, and an index by name.
    std::vector<Record> bundles;
    std::unordered_map<std::string, Record> bundleIndex;
    ConcurrentList<Record> bundleDownloadQueue;
    std::atomic<int32_t> currentDownloadCount{0};
    // Sets whose update was started but not committed: not checked, whatever their records say.
    std::unordered_set<std::string> uncommittedSets;
    // Bundles marked damaged (see MarkDamaged); loaded on first use.
    std::unordered_set<std::string> damaged;
    bool damagedLoaded = false;
};
