#pragma once
// The thin facade most callers use for bundle assets: bundle names are lower-cased (bundles are
// stored under lower-case names) and asynchronous results become callbacks. Main thread only.
#include <functional>
#include <string>

#include "boot/Singleton.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

class ResMgr : public Singleton<ResMgr> {
public:
    engine::Object* GetAsset(const std::string& bundleName, const std::string& assetName, const std::string& exten = "");
    void UnloadBundle(const std::string& assetBundleName);
    // `cb` gets the outcome; at once with false when no name is given.
    void LoadBundleAsync(const std::string& assetBundleName, std::function<void(bool)> cb);
    // `cb` gets the queue's outcome; a queue that was never begun logs an error and calls nothing.
    void WaitQueueCompeted(const std::string& queueName, std::function<void(bool)> cb);
    // Asked with the name as it is (not lower-cased).
    bool isBundleCached(const std::string& bundleName);
    void LoadBundle(const std::string& assetBundleName) {}

    static std::string Lower(std::string name);
    static void Register(engine::TypeRegistry& r);
};
