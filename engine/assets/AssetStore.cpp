#include "engine/assets/AssetStore.h"

#include <algorithm>

#include "engine/assets/Bundle.h"
#include "engine/platform/Platform.h"

namespace engine {

AssetStore& AssetStore::Get() {
    static AssetStore* store = [] {
        // The platform's low-memory notice reaches the subscribers of the store.
        Platform::SetLowMemoryHandler([] { AssetStore::Get().NotifyLowMemory(); });
        return new AssetStore();
    }();
    return *store;
}

void AssetStore::Adopt(std::shared_ptr<Object> asset) {
    if (asset) adopted_.push_back(std::move(asset));
}

bool AssetStore::IsUnreferenced(const std::shared_ptr<Object>& asset) {
    return !asset || (asset.use_count() <= 1 && asset->Life()->refs <= 1);
}

size_t AssetStore::ReleaseUnused() {
    size_t released = 0;
    for (Bundle* b : std::vector<Bundle*>(bundles_)) released += b->ReleaseUnreferenced();
    // Destroying one asset may drop the last handle to another (a sprite to its texture), so go
    // round until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < adopted_.size();) {
            if (IsUnreferenced(adopted_[i])) {
                auto gone = std::move(adopted_[i]);
                adopted_.erase(adopted_.begin() + static_cast<std::ptrdiff_t>(i));
                gone.reset();
                ++released;
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return released;
}

int AssetStore::SubscribeLowMemory(std::function<void()> fn) {
    int id = nextId_++;
    lowMemory_.emplace_back(id, std::move(fn));
    return id;
}

void AssetStore::UnsubscribeLowMemory(int id) {
    std::erase_if(lowMemory_, [id](auto& s) { return s.first == id; });
}

void AssetStore::NotifyLowMemory() {
    auto subscribers = lowMemory_;  // a subscriber may unsubscribe while we call
    for (auto& [id, fn] : subscribers)
        if (fn) fn();
}

void AssetStore::Reset() {
    adopted_.clear();
    lowMemory_.clear();
}

void AssetStore::Register(Bundle* bundle) { bundles_.push_back(bundle); }

void AssetStore::Unregister(Bundle* bundle) { std::erase(bundles_, bundle); }

}  // namespace engine
