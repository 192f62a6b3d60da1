/*
 * Hands out assets from bundles and keeps a shared record for each bundle that is loaded or
 * queued. GetAsset works at once, either through the record or by opening the bundle for a single
 * load; LoadBundle opens it asynchronously, can cache its assets, and signals the record's
 * promise, on which cache queues wait. Unloading takes two steps: UnloadBundle stamps a time and
 * UnloadAllBundle frees the stamped records, unless GetAsset or LoadBundle has cleared the stamp
 * in between. Bundle files that exist but cannot be read properly are reported to
 * RemoteBundleManager.
 */
#include "content/AssetManager.h"

#include <filesystem>

#include "boot/Logger.h"
#include "boot/Profiler.h"
#include "boot/TimeEx.h"
#include "content/RemoteBundleManager.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetStore.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
void LogAssetLine(const char* method, const std::string& text) { Logger::Log<AssetManager>(method, text); }
void LogAssetError(const char* method, const std::string& text) { Logger::Error<AssetManager>(method, text); }

// Ends a profiler sample on every way out of a scope.
struct Sample {
    std::string action, name;
    Sample(std::string a, std::string n) : action(std::move(a)), name(std::move(n)) { Profiler::Instance().Begin(action, name); }
    ~Sample() { Profiler::Instance().End(action, name); }
};
}  // namespace

AssetManager::~AssetManager() {
    if (lowMemoryId_) engine::AssetStore::Get().UnsubscribeLowMemory(lowMemoryId_);
}

void AssetManager::Load() {
    // A non-zero id means the subscription exists, so a second call does not add another one.
    if (lowMemoryId_) return;
    engine::Ref<AssetManager> self(this);
    lowMemoryId_ = engine::AssetStore::Get().SubscribeLowMemory([self] {
        if (self) self->OnLowMemory();
    });
}

// Leaves the records alone: bundles and cached assets they hold stay until UnloadAllBundle.
void AssetManager::OnLowMemory() { engine::AssetStore::Get().ReleaseUnused(); }

std::string AssetManager::BundlePath(const std::string& bundleName) {
    return RemoteBundleManager::Instance().GetLocalAssetUri(bundleName, true);
}

// Returns null on failure. A file that exists but does not open is reported as damaged, while a
// missing one is only logged.
std::shared_ptr<engine::Bundle> AssetManager::OpenNow(const std::string& bundleName) {
    std::string path = BundlePath(bundleName);
    if (path.empty()) return nullptr;
    std::string error;
    auto bundle = engine::Bundle::Open(path, &error);
    if (!bundle) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) ReportDamage(bundleName, error);  // there, but not a bundle
        else LogAssetError("GetAsset", error);
        return nullptr;
    }
    bundle->SetName(bundleName);
    // Gives the bundle this manager as its way to other bundles.
    bundle->SetOtherBundles(this);
    return bundle;
}

void AssetManager::ReportDamage(const std::string& bundleName, const std::string& error) {
    LogAssetError("GetAsset", error);
    RemoteBundleManager::Instance().MarkDamaged(bundleName);
}

engine::Object* AssetManager::GetAsset(const std::string& bundleName, const std::string& assetName, const std::string&) {
    Sample sample("GetAsset", bundleName + "/" + assetName);
    auto it = bundles.find(bundleName);
    if (it != bundles.end()) {
        // A copy of the shared pointer keeps the record alive even if the load below changes the
        // table.
        Record r = it->second;
        engine::Object* asset = nullptr;
        // An entry holding null still counts as found, so a remembered miss is not looked up again
        // until the cache is cleared.
        if (auto c = r->Cache.find(assetName); c != r->Cache.end()) {
            asset = c->second.Get();
        } else {
            // A bundle that fails to open leaves no cache entry, so the next call tries again.
            if (!r->Bundle) r->Bundle = OpenNow(bundleName);
            if (r->Bundle) {
                std::string error;
                asset = r->Bundle->LoadAsset(assetName, &error);
                if (!asset && r->Bundle->Damaged()) ReportDamage(bundleName, error);
                r->Cache[assetName] = engine::Ref<engine::Object>(asset);  // a miss is remembered too
            }
        }
        // Use cancels a pending unload.
        r->UnloadTime = 0;
        return asset;
    }
    // Without a record nothing is remembered: the bundle is opened for this one load, and the next
    // call opens it again.
    LogAssetLine(" Load Uri :", BundlePath(bundleName));
    auto bundle = OpenNow(bundleName);
    if (!bundle) return nullptr;
    std::string error;
    engine::Object* asset = bundle->LoadAsset(assetName, &error);
    if (!asset && bundle->Damaged()) ReportDamage(bundleName, error);
    bundle->Unload(false);  // closed again; the asset stays alive
    return asset;
}

bool AssetManager::isBundleCached(const std::string& bundleName) const {
    auto it = bundles.find(bundleName);
    // A record alone is not enough: during a first load, before the bundle is open, this gives
    // false.
    return it != bundles.end() && (!it->second->Cache.empty() || it->second->Bundle);
}

BundleCacheData& AssetManager::BuildBundleCacheData(const std::string& bundleName) {
    // The lookup inserts an empty pointer for a new name. It is filled right away, which is why
    // other methods use table entries without a null check.
    Record& r = bundles[bundleName];
    if (!r) {
        r = std::make_shared<BundleCacheData>();
        r->Name = bundleName;
    }
    return *r;
}

const BundleCacheData* AssetManager::FindRecord(const std::string& bundleName) const {
    auto it = bundles.find(bundleName);
    return it == bundles.end() ? nullptr : it->second.get();
}

// The name is taken by value because the coroutine can outlive the caller's string.
engine::Task<bool> AssetManager::LoadBundle(std::string bundleName, bool cacheAsset) {
    Sample sample("LoadBundle", bundleName);
    BuildBundleCacheData(bundleName);
    Record r = bundles[bundleName];  // held: the record may leave the table meanwhile
    r->UnloadTime = 0;
    if (cacheAsset && !r->Cache.empty()) co_return true;
    // A load is already running, so this caller waits for its outcome instead of opening the file
    // a second time. An exception from the wait counts as a failed load.
    if (r->IsLoading) {
        engine::Future<bool> first = r->Tcs.GetFuture();
        bool outcome = false;
        try {
            outcome = co_await first;
        } catch (const std::exception&) {
            outcome = false;
        }
        co_return outcome;
    }
    r->IsLoading = true;
    std::string failure;
    try {
        if (!r->Bundle) {
            std::string path = BundlePath(bundleName);
            if (path.empty()) throw engine::AssetError("refused bundle name '" + bundleName + "'");
            engine::Task<std::shared_ptr<engine::Bundle>> opening = engine::Bundle::OpenAsync(path);
            std::shared_ptr<engine::Bundle> bundle = co_await opening;
            bundle->SetName(bundleName);
            bundle->SetOtherBundles(this);
            // GetAsset may have opened the bundle on this record during the wait. That one is then
            // kept and the new one dropped.
            if (!r->Bundle) r->Bundle = std::move(bundle);
        }
        if (cacheAsset) {
            engine::Task<AssetTable> caching = CacheAssets(r->Bundle);
            AssetTable table = co_await caching;
            // The old entries, remembered misses included, go only after the new table is
            // complete, so a failure while caching leaves them in place.
            r->Cache.clear();
            for (auto& [name, asset] : table) r->Cache[name] = asset;
        }
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty text means success below, so an exception without a message needs a substitute.
        if (failure.empty()) failure = "failed";
    }
    // Cleared before the promise resolves, so whoever resumes from it finds the record idle.
    r->IsLoading = false;
    // Independent of the outcome: a bundle can load successfully and still be reported for single
    // bad entries.
    if (r->Bundle && r->Bundle->Damaged()) ReportDamage(bundleName, "bundle '" + bundleName + "' has damaged entries");
    if (!failure.empty()) {
        LogAssetError("LoadBundle", failure);
        std::error_code ec;
        const std::string path = BundlePath(bundleName);
        // Covers only a bundle that never opened, so the damage reported above is not reported
        // twice. A refused name or a missing file is no damage.
        if (!r->Bundle && !path.empty() && std::filesystem::exists(path, ec)) ReportDamage(bundleName, failure);
        r->Tcs.Resolve(false);
        co_return false;
    }
    // Also when the bundle was opened earlier by GetAsset, so a cache queue waiting on this
    // record's signal completes.
    r->Tcs.Resolve(true);
    co_return true;
}

// The shared pointer is taken by value to keep the bundle alive while the load is suspended. The
// table is keyed by asset name, so of two assets with the same name the later one remains.
engine::Task<AssetManager::AssetTable> AssetManager::CacheAssets(std::shared_ptr<engine::Bundle> bundle) {
    if (!bundle) throw engine::AssetError("no bundle to cache");
    Sample sample("CacheAssets", bundle->GetName());
    engine::Task<std::vector<engine::Ref<engine::Object>>> loading = bundle->LoadAllAssetsAsync();
    std::vector<engine::Ref<engine::Object>> all = co_await loading;
    AssetTable table;
    for (auto& asset : all)
        if (asset) table[asset->GetName()] = asset;
    co_return table;
}

// Creates the queue or empties an old one, so signals from an earlier round are not waited for
// again.
void AssetManager::BeginCacheQueue(const std::string& queueName) { queues[queueName].clear(); }

void AssetManager::Push2CacheQueue(const std::string& queueName, const std::string& bundleName, bool cacheAsset,
                                   std::function<void(bool)> callback) {
    // The signal belongs to the record, not to this call, and is taken before the load starts. The
    // callback gets this call's own result.
    queues[queueName].push_back(BuildBundleCacheData(bundleName).Tcs.GetFuture());
    LoadBundle(bundleName, cacheAsset).Then([callback](const bool& ok) {
        if (callback) callback(ok);
    });
}

engine::Task<bool> AssetManager::WaitQueueCompeted(std::string queueName) {
    auto it = queues.find(queueName);
    if (it == queues.end()) throw engine::AssetError("no cache queue '" + queueName + "'");
    // Copied because the queue can be cleared or extended during the waits; bundles pushed later
    // are not covered.
    std::vector<engine::Future<bool>> signals = it->second;
    bool all = true;
    for (auto& s : signals) {
        try {
            // The await stands first so that each signal is waited for even after a failure: false
            // then true gives false, but only once both have finished.
            all = (co_await s) && all;
        } catch (const std::exception&) {
            all = false;  // the record was released before it loaded
        }
    }
    co_return all;
}

void AssetManager::UnloadBundle(const std::string& bundleName) {
    Sample sample("UnloadBundle", bundleName);
    auto it = bundles.find(bundleName);
    // Only marks the record and frees nothing. Repeated calls keep the first time.
    if (it != bundles.end() && it->second->UnloadTime == 0) it->second->UnloadTime = TimeEx::Now();
}

void AssetManager::UnloadAllBundle(bool force) {
    size_t removed = 0;
    for (auto it = bundles.begin(); it != bundles.end();) {
        // Keeps the record usable until the end of this pass, after its table entry is erased.
        Record r = it->second;
        if (r->UnloadTime <= 0) {
            ++it;
            continue;
        }
        r->Cache.clear();
        if (r->Bundle) {
            r->Bundle->Unload(true);
            r->Bundle.reset();
        }
        r->UnloadTime = 0;
        // Replaces the old promise, so a queue still waiting on it is released with an exception,
        // which WaitQueueCompeted counts as a failure.
        r->Tcs = engine::Promise<bool>();
        LogAssetLine("UnloadAllBundle", "name: " + r->Name);
        it = bundles.erase(it);
        ++removed;
    }
    // Runs once after the loop, when the records no longer hold their assets, and only if one was
    // removed.
    if (removed > 0) engine::AssetStore::Get().ReleaseUnused();
}

void AssetManager::UnloadBundleTimer() { UnloadAllBundle(false); }

// Goes through GetAsset, so a bundle without a record is opened just for this asset. The error
// text is set only on failure.
engine::Object* AssetManager::ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) {
    engine::Object* o = GetAsset(std::string(bundle), std::string(asset));
    if (!o) error = "no asset '" + std::string(asset) + "' in bundle '" + std::string(bundle) + "'";
    return o;
}

// The coroutines LoadBundle and WaitQueueCompeted are not registered. GetAsset ignores its third
// argument, and the queue callback may be empty.
void AssetManager::Reflect(engine::TypeBuilder<AssetManager>& t) {
    t.Base<engine::Component>()
        .StaticMethod("Instance", [] { return Instance(); })
        .Method("GetAsset", [](AssetManager* m, std::string b, std::string a, std::string e) { return m->GetAsset(b, a, e); },
                engine::Optional{1})
        .Method("isBundleCached", &AssetManager::isBundleCached)
        .Method("BeginCacheQueue", &AssetManager::BeginCacheQueue)
        .Method("Push2CacheQueue",
                [](AssetManager* m, std::string queue, std::string bundle, bool cacheAsset, engine::Delegate<bool> cb) {
                    m->Push2CacheQueue(queue, bundle, cacheAsset, [cb](bool ok) {
                        if (cb) cb(ok);
                    });
                },
                engine::Optional{1})
        .Method("UnloadBundle", &AssetManager::UnloadBundle)
        .Method("UnloadAllBundle", &AssetManager::UnloadAllBundle)
        .Method("UnloadBundleTimer", &AssetManager::UnloadBundleTimer)
        .Method("OnLowMemory", &AssetManager::OnLowMemory);
}
