/*
 * Fills the given type registry: four classes enter through their own static Register function,
 * the other four directly through the registry's template, with no result passed back.
 */
#include "content/ContentTypes.h"

#include "content/ApiServer.h"
#include "content/AssetManager.h"
#include "content/FileUtils.h"
#include "content/RemoteBundleManager.h"
#include "content/RemoteConfig.h"
#include "content/ResMgr.h"
#include "content/SceneResMgr.h"
#include "content/VerUpdater.h"

void RegisterContentTypes(engine::TypeRegistry& r) {
    ApiServer::Register(r);
    RemoteConfig::Register(r);
    RemoteBundleManager::Register(r);
    ResMgr::Register(r);
    r.Register<AssetManager>();
    r.Register<SceneResMgr>();
    r.Register<FileUtils>();
    r.Register<VerUpdater>();
}
