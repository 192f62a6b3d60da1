/*
 * Passes bundle calls on to AssetManager and turns the tasks it returns into callbacks. Loading,
 * unloading and fetching an asset lower-case the bundle name first, so "UI/Main" and "ui/main"
 * reach the same bundle; queue names go through unchanged. Register offers the calls through the
 * type registry, with delegates wrapped as plain callbacks.
 */
#include "content/ResMgr.h"

#include "boot/Logger.h"
#include "content/AssetManager.h"
#include "engine/reflect/TypeBuilder.h"

// Changes only the letters A to Z, whatever the locale is; other bytes, such as those of UTF-8
// characters, stay as they are.
std::string ResMgr::Lower(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

engine::Object* ResMgr::GetAsset(const std::string& bundleName, const std::string& assetName, const std::string& exten) {
    // Only the bundle name is lower-cased; the asset name and extension keep their case.
    return AssetManager::Instance()->GetAsset(Lower(bundleName), assetName, exten);
}

void ResMgr::UnloadBundle(const std::string& assetBundleName) { AssetManager::Instance()->UnloadBundle(Lower(assetBundleName)); }

void ResMgr::LoadBundleAsync(const std::string& assetBundleName, std::function<void(bool)> cb) {
    if (assetBundleName.empty()) {
        // This runs cb before the function returns, so a caller must have its own state ready
        // before calling.
        if (cb) cb(false);
        return;
    }
    AssetManager::Instance()->LoadBundle(Lower(assetBundleName), false).Then([cb](const bool& ok) {
        if (cb) cb(ok);
    });
}

void ResMgr::WaitQueueCompeted(const std::string& queueName, std::function<void(bool)> cb) {
    AssetManager::Instance()->WaitQueueCompeted(queueName).Then(
        [cb](const bool& ok) {
            if (cb) cb(ok);
        },
        [queueName](const std::string& error) { Logger::Error<ResMgr>("WaitQueueCompeted", queueName + " : " + error); });
}

bool ResMgr::isBundleCached(const std::string& bundleName) { return AssetManager::Instance()->isBundleCached(bundleName); }

void ResMgr::Register(engine::TypeRegistry& r) {
    r.Static("ResMgr")
        .StaticMethod("GetAsset", [](std::string b, std::string a, std::string e) { return Instance().GetAsset(b, a, e); },
                      engine::Optional{1})
        .StaticMethod("UnloadBundle", [](std::string b) { Instance().UnloadBundle(b); })
        .StaticMethod("LoadBundleAsync",
                      [](std::string b, engine::Delegate<bool> cb) {
                          // The wrapper lambda is never empty itself, so the check inside it is
                          // the one that protects against an empty delegate.
                          Instance().LoadBundleAsync(b, [cb](bool ok) {
                              if (cb) cb(ok);
                          });
                      })
        .StaticMethod("WaitQueueCompeted",
                      [](std::string q, engine::Delegate<bool> cb) {
                          Instance().WaitQueueCompeted(q, [cb](bool ok) {
                              if (cb) cb(ok);
                          });
                      })
        .StaticMethod("isBundleCached", [](std::string b) { return Instance().isBundleCached(b); })
        .StaticMethod("LoadBundle", [](std::string b) { Instance().LoadBundle(b); });
}
