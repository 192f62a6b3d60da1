/*
 * Forwards each call to the engine's default key-value store and holds no values of its own, so
 * anything else using that store sees the same keys.
 */
#include "boot/LocalStorage.h"

#include "engine/storage/KeyValueStore.h"

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
}  // namespace

void LocalStorage::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void LocalStorage::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void LocalStorage::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string LocalStorage::GetString(const std::string& key, const std::string& defaultVal) {
    return Store().GetString(key, defaultVal);
}
int LocalStorage::GetInt(const std::string& key) { return Store().GetInt(key); }
float LocalStorage::GetFloat(const std::string& key) { return Store().GetFloat(key); }
bool LocalStorage::HasKey(const std::string& key) { return Store().HasKey(key); }
void LocalStorage::Clear(const std::string& key) { Store().DeleteKey(key); }
// Clears the whole default store, not just keys written through this class.
void LocalStorage::ClearAll() { Store().DeleteAll(); }
