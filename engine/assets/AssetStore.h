#pragma once
// Where loaded assets live once their bundle is closed, the release of unused assets, and the
// platform's low-memory notice. Main thread only.
//
// An asset counts as used while any Ref<T> handle to it exists (components, script handles and
// caches hold Refs; DESIGN §3) or anyone else shares its std::shared_ptr. ReleaseUnused destroys
// every asset nothing refers to: those kept after their bundle closed, and those of open
// bundles, which load them again when asked.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Bundle;

class AssetStore {
public:
    static AssetStore& Get();

    // Keeps an asset whose bundle closed without destroying it.
    void Adopt(std::shared_ptr<Object> asset);
    size_t AdoptedCount() const { return adopted_.size(); }

    // Destroys the assets that nothing refers to; returns how many went.
    size_t ReleaseUnused();
    // Whether nothing but its holder refers to `asset`.
    static bool IsUnreferenced(const std::shared_ptr<Object>& asset);

    // The low-memory notice: the platform layer calls NotifyLowMemory; subscribers run in the
    // order they subscribed. Subscribe returns an id for Unsubscribe.
    int SubscribeLowMemory(std::function<void()> fn);
    void UnsubscribeLowMemory(int id);
    void NotifyLowMemory();

    // Open bundles (Bundle registers itself).
    const std::vector<Bundle*>& OpenBundles() const { return bundles_; }
    // Destroys every adopted asset and drops the subscribers (tests).
    void Reset();

private:
    friend class Bundle;
    void Register(Bundle* bundle);
    void Unregister(Bundle* bundle);

    std::vector<std::shared_ptr<Object>> adopted_;
    std::vector<Bundle*> bundles_;
    std::vector<std::pair<int, std::function<void()>>> lowMemory_;
    int nextId_ = 1;
};

}  // namespace engine
