/*
 * Builds the address of a set's version file from the update root, platform name and set name,
 * requests it and logs the answer.
 */
#include "content/VerUpdater.h"

#include "boot/Log.h"
#include "boot/RunEnv.h"
#include "boot/util/StringHelper.h"
#include "content/HttpLoader.h"
#include "engine/reflect/TypeBuilder.h"

void VerUpdater::StartCheck(const std::string& subGame) {
    Log::Infor("StartCheck>>>>: " + RunEnv::UpdateUrl() + "/" + subGame);
    SubGame = subGame;
    std::string url = RunEnv::UpdateUrl() + "/" + RunEnv::PlatformName() + "/StreamingAssets/" + subGame + "/Version.txt";
    // The callback holds its own copy of url and doesn't touch the component, so it doesn't depend
    // on either outliving the request.
    HttpLoader::Instance().AsyncRequest(url, std::nullopt, std::nullopt, [url](const Message& msg) {
        Log::Infor(StringHelper::Fmt("{0} = > {1}", url, msg.Content().AsString()));
    });
}

void VerUpdater::Reflect(engine::TypeBuilder<VerUpdater>& t) {
    t.Base<engine::Component>().Field("SubGame", &VerUpdater::SubGame).Method("StartCheck", &VerUpdater::StartCheck);
}
