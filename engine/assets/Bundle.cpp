/*
 * Indexes the entries of a zip archive by position and turns them into engine objects on request.
 * Find maps a name or path to a position, Load reads and builds that entry, and Store keeps the
 * result in loaded_ for later requests. The build gets the bundle as its resolver, so references
 * come back through ResolveAsset and LoadAsset into Load. The asynchronous forms read the archive
 * on the worker and fill the bundle after the await. Unload closes the archive and either drops
 * the assets or passes them to AssetStore.
 */
#include "engine/assets/Bundle.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetFactory.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
std::string FileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// path_ reads from archive_, not from the moved-out parameter, so archive_ must stay declared
// before path_. A position means the same entry in entries_, names_, loaded_, loading_ and the
// archive's ReadAt; reordering one of them alone would load the wrong file.
Bundle::Bundle(std::shared_ptr<ZipArchive> archive) : archive_(std::move(archive)), path_(archive_->Path()) {
    SetName(FileName(path_));
    entries_ = archive_->EntryNames();
    names_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        names_.push_back(AssetFactory::NameOf(entries_[i]));
        byName_.emplace(names_.back(), i);  // the first file of a name wins
        byEntry_.emplace(entries_[i], i);
    }
    loaded_.resize(entries_.size());
    loading_.assign(entries_.size(), 0);
    AssetStore::Get().Register(this);
}

std::shared_ptr<Bundle> Bundle::Open(const std::string& path, std::string* error) {
    auto archive = ZipArchive::Open(path, error);
    if (!archive) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Bundle>(new Bundle(std::move(archive)));
}

Task<std::shared_ptr<Bundle>> Bundle::OpenAsync(std::string path) {
    struct Opened {
        std::shared_ptr<ZipArchive> archive;
        std::string error;
    };
    auto job = [path] {
        Opened o;
        o.archive = ZipArchive::Open(path, &o.error);
        return o;
    };
    Future<Opened> pending = AssetWorker::Run<Opened>(std::move(job));
    Opened opened = co_await pending;
    if (!opened.archive) throw AssetError(opened.error);
    // Built after the await, not in the job, because the constructor registers with AssetStore,
    // which belongs to the main thread.
    co_return std::shared_ptr<Bundle>(new Bundle(std::move(opened.archive)));
}

Bundle::~Bundle() {
    // Assets still loaded move to AssetStore. After an earlier Unload(true) the slots are empty
    // and nothing is adopted.
    Unload(false);
    AssetStore::Get().Unregister(this);
}

bool Bundle::IsOpen() const { return archive_ && archive_->IsOpen(); }

bool Bundle::Damaged() const { return archive_ && archive_->Damaged(); }

// Names are tried before paths. With "ui/Title.png" ahead of "old/Title.png", "Title" finds the
// first, and the second is reached only by its full path.
std::optional<size_t> Bundle::Find(std::string_view key) const {
    std::string k(key);
    if (auto it = byName_.find(k); it != byName_.end()) return it->second;
    if (auto it = byEntry_.find(k); it != byEntry_.end()) return it->second;
    return std::nullopt;
}

bool Bundle::Contains(std::string_view key) const { return Find(key).has_value(); }

Object* Bundle::Store(size_t position, FinishedAsset asset) {
    loaded_[position] = std::move(asset);
    return loaded_[position].asset.get();
}

Object* Bundle::Load(size_t pos, std::string* error) {
    auto fail = [&](std::string why) -> Object* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (loaded_[pos]) return loaded_[pos].asset.get();
    // Template A refers to B and B back to A: the second Load of A finds its flag set and fails
    // here instead of recursing without end.
    if (loading_[pos]) return fail("'" + entries_[pos] + "' in bundle '" + GetName() + "' refers to itself");
    if (!IsOpen()) return fail("bundle '" + GetName() + "' is closed");
    std::string why;
    auto bytes = archive_->ReadAt(pos, &why);
    if (!bytes) return fail(why);
    // Set before Create, which may re-enter Load through the resolver, and cleared before the
    // result is checked so that a failed entry can be tried again.
    loading_[pos] = 1;
    FinishedAsset asset = AssetFactory::Create(entries_[pos], std::move(*bytes), this, why);
    loading_[pos] = 0;
    if (!asset) return fail("bundle '" + GetName() + "': " + why);
    // Building a template may have loaded this entry through a reference; keep the first.
    if (loaded_[pos]) return loaded_[pos].asset.get();
    return Store(pos, std::move(asset));
}

Object* Bundle::LoadAsset(std::string_view key, std::string* error) {
    std::string base;
    const bool texture = AssetFactory::IsTexturePart(key, base);
    auto pos = Find(texture ? std::string_view(base) : key);
    if (!pos) {
        if (error) *error = "bundle '" + GetName() + "' has no asset '" + std::string(key) + "'";
        return nullptr;
    }
    // Even a texture request loads the whole picture, since the texture is the part stored beside
    // the sprite.
    Object* asset = Load(*pos, error);
    if (!texture || !asset) return asset;
    if (!loaded_[*pos].part) {
        if (error) *error = "'" + std::string(base) + "' in bundle '" + GetName() + "' is not a picture";
        return nullptr;
    }
    return loaded_[*pos].part.get();
}

// Reports each position that lost its name to an earlier one: names {A, B, A} give {A}, and a
// third A would list it twice.
std::vector<std::string> Bundle::DuplicateNames() const {
    std::vector<std::string> dups;
    for (size_t i = 0; i < names_.size(); ++i)
        if (byName_.at(names_[i]) != i) dups.push_back(names_[i]);
    return dups;
}

std::optional<std::vector<Ref<Object>>> Bundle::LoadAllAssets(std::string* error) {
    if (!IsOpen()) {
        if (error) *error = "bundle '" + GetName() + "' is closed";
        return std::nullopt;
    }
    if (auto dups = DuplicateNames(); !dups.empty()) {
        if (error) *error = "bundle '" + GetName() + "' has two assets named '" + dups.front() + "'";
        return std::nullopt;
    }
    std::vector<Ref<Object>> all;
    all.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::string why;
        Object* o = Load(i, &why);
        if (o) all.emplace_back(o);
        else Log::Error(why);
    }
    return all;
}

Task<std::vector<Ref<Object>>> Bundle::LoadAllAssetsAsync() {
    // Reads empty once the bundle is destroyed, which is how the code after the await notices.
    Ref<Bundle> self(this);
    if (!IsOpen()) throw AssetError("bundle '" + GetName() + "' is closed");
    if (auto dups = DuplicateNames(); !dups.empty())
        throw AssetError("bundle '" + GetName() + "' has two assets named '" + dups.front() + "'");
    std::vector<size_t> todo;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!loaded_[i]) todo.push_back(i);
    using Batch = std::shared_ptr<std::vector<PreparedAsset>>;
    // The job and its future are named locals: temporaries inside a co_await expression are
    // not reliably destroyed once by every compiler we build with.
    auto job = [archive = archive_, entries = entries_, todo] {
        auto batch = std::make_shared<std::vector<PreparedAsset>>();
        batch->reserve(todo.size());
        for (size_t i : todo) {
            std::string why;
            auto bytes = archive->ReadAt(i, &why);
            if (bytes) {
                batch->push_back(AssetFactory::Prepare(entries[i], std::move(*bytes)));
            } else {
                PreparedAsset failed;
                failed.entry = entries[i];
                failed.error = why;
                batch->push_back(std::move(failed));
            }
        }
        return batch;
    };
    Future<Batch> pending = AssetWorker::Run<Batch>(std::move(job));
    Batch prepared = co_await pending;
    // Must come before any member is used, as the bundle may have gone during the wait.
    if (!self) throw AssetError("a bundle was destroyed while its assets loaded");
    for (size_t k = 0; k < todo.size(); ++k) {
        size_t i = todo[k];
        if (loaded_[i]) continue;  // loaded meanwhile
        std::string why;
        loading_[i] = 1;
        FinishedAsset asset = AssetFactory::Finish(std::move((*prepared)[k]), this, why);
        loading_[i] = 0;
        if (loaded_[i]) continue;
        if (asset) Store(i, std::move(asset));
        else Log::Error("bundle '" + GetName() + "': " + why);
    }
    // Collected from loaded_ rather than from the batch, so assets loaded earlier are included and
    // archive order holds.
    std::vector<Ref<Object>> all;
    for (auto& o : loaded_)
        if (o) all.emplace_back(o.asset.get());
    co_return all;
}

std::unique_ptr<Scene> Bundle::LoadScene(std::string_view key) {
    std::string why;
    auto* scene = LoadAsset<SceneAsset>(key, &why);
    if (!scene) {
        // An empty `why` means the asset did load but the cast to SceneAsset failed.
        Log::Error(why.empty() ? "bundle '" + GetName() + "': '" + std::string(key) + "' is not a scene" : why);
        return nullptr;
    }
    return scene->Build(this);
}

void Bundle::Unload(bool unloadAllLoadedObjects) {
    if (archive_) archive_->Close();
    for (auto& o : loaded_) {
        if (!o) continue;
        if (!unloadAllLoadedObjects) {
            // Adopt ignores null, so an asset without a texture part needs no check.
            AssetStore::Get().Adopt(std::move(o.asset));
            AssetStore::Get().Adopt(std::move(o.part));
        }
        o = {};
    }
}

// Counts entries, so a sprite and its texture make one.
size_t Bundle::LoadedCount() const {
    size_t n = 0;
    for (auto& o : loaded_) n += o ? 1 : 0;
    return n;
}

size_t Bundle::ReleaseUnreferenced() {
    size_t n = 0;
    for (auto& o : loaded_) {
        // An empty slot is skipped first, because IsUnreferenced answers true for null and would
        // count it as released.
        if (!o || !AssetStore::IsUnreferenced(o.asset)) continue;
        // The sprite goes first: its own handle to the texture would otherwise make the texture
        // look used in the check below.
        o.asset.reset();
        ++n;
        // A picture's texture goes with its sprite unless someone else holds it.
        if (o.part && !AssetStore::IsUnreferenced(o.part)) AssetStore::Get().Adopt(std::move(o.part));
        o = {};
    }
    return n;
}

Object* Bundle::ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) {
    // Compares with the current name, so after SetName references must use the new one. Other
    // names go to others_, if set.
    if (bundle.empty() || bundle == GetName()) return LoadAsset(asset, &error);
    if (others_) return others_->ResolveAsset(bundle, asset, error);
    error = "no bundle '" + std::string(bundle) + "' to resolve asset '" + std::string(asset) + "'";
    return nullptr;
}

void Bundle::Reflect(TypeBuilder<Bundle>& t) {
    // The reflected LoadAsset passes no error string, so its callers see just a null result on
    // failure.
    t.Base<Object>()
        .Property("path", [](Bundle* b) { return b->GetPath(); })
        .Method("LoadAsset", [](Bundle* b, std::string name) { return b->LoadAsset(name); })
        .Method("Contains", [](Bundle* b, std::string name) { return b->Contains(name); })
        .Method("GetAllAssetNames", [](Bundle* b) { return b->GetAllAssetNames(); })
        .Method("Unload", [](Bundle* b, bool all) { b->Unload(all); });
}

}  // namespace engine
