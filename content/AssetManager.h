#pragma once
// The bundle cache: opens bundles from the local folders (the hotfix copy when there is one,
// else the packaged copy; it never downloads), keeps opened bundles and the assets taken from
// them, preloads groups of bundles as named cache queues, and releases marked bundles when a
// scene is freed. A persistent service (component of "DDOLGameObject"). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "content/BundleCacheData.h"
#include "engine/async/Future.h"
#include "engine/async/Task.h"
#include "engine/reflect/SceneLoader.h"

class AssetManager : public DDOLSingleton<AssetManager>, public engine::AssetResolver {
    SPROUT_OBJECT(AssetManager, engine::Component)
public:
    using AssetTable = std::map<std::string, engine::Ref<engine::Object>>;

    ~AssetManager() override;

    // Subscribes OnLowMemory to the platform's low-memory notice (once).
    void Load();
    // Releases assets nothing refers to; records and caches stay.
    void OnLowMemory();

    // The asset named `assetName` (found by name alone; `exten` is not used), or nullptr.
    engine::Object* GetAsset(const std::string& bundleName, const std::string& assetName, const std::string& exten = "");
    bool isBundleCached(const std::string& bundleName) const;
    // The bundle's record, created when missing.
    BundleCacheData& BuildBundleCacheData(const std::string& bundleName);
    // Opens the bundle (with `cacheAsset`, takes all its assets into the cache).
    engine::Task<bool> LoadBundle(std::string bundleName, bool cacheAsset);
    // Every asset of an opened bundle by its own name; fails when two share a name.
    engine::Task<AssetTable> CacheAssets(std::shared_ptr<engine::Bundle> bundle);

    void BeginCacheQueue(const std::string& queueName);
    void Push2CacheQueue(const std::string& queueName, const std::string& bundleName, bool cacheAsset,
                         std::function<void(bool)> callback);
    // True when every bundle of the queue loaded; fails (throws) for a queue never begun.
    engine::Task<bool> WaitQueueCompeted(std::string queueName);

    // Marks the bundle for release (the first mark's time counts).
    void UnloadBundle(const std::string& bundleName);
    // Releases every marked bundle with its assets; `force` changes nothing.
    void UnloadAllBundle(bool force);
    void UnloadBundleTimer();

    const BundleCacheData* FindRecord(const std::string& bundleName) const;
    size_t RecordCount() const { return bundles.size(); }

    // References from scenes and templates to other bundles resolve through the cache.
    engine::Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override;

    static void Reflect(engine::TypeBuilder<AssetManager>& t);

private:
    // A bundle whose file failed to open or read: logged, and marked for the next update.
    void ReportDamage(const std::string& bundleName, const std::string& error);
    using Record = std::shared_ptr<BundleCacheData>;
    std::string BundlePath(const std::string& bundleName);
    std::shared_ptr<engine::Bundle> OpenNow(const std::string& bundleName);

    std::unordered_map<std::string, Record> bundles;
    std::unordered_map<std::string, std::vector<engine::Future<bool>>> queues;
    int lowMemoryId_ = 0;
};
