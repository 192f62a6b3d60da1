#pragma once
// The boot component. When it is created it settles the stored language, the frame rate, the
// platform configuration, the attribution SDK and the service endpoints; later the boot
// scripts ask it to fetch the remote configuration and finish the environment (LoadGame).
// While it exists its frame tick drives the bundle download queue.
#include <string>

#include "boot/ActionEx.h"
#include "boot/ResSourceType.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

class StartGame : public engine::Component {
    SPROUT_OBJECT(StartGame, engine::Component)
public:
    // The boot component; set when it is created.
    static StartGame* Instance();

    ResSourceType AssetSource = ResSourceType::LocalAssets;
    std::string UpdateUrl = kDevelopmentUpdateUrl;
    bool NeedUpdate = true;

    // A development update server on the local network.
    static constexpr const char* kDevelopmentUpdateUrl = "http://192.168.1.100:8080/";

    // Queries the remote configuration and, when it gives a result, finishes the environment;
    // then calls `result` with a boxed bool.
    void LoadGame(ActionEx result);
    engine::Task<bool> LoadGameAsync();
    // Starts the attribution SDK.
    void InitAdjust();

    // The device's system language as a name ("Chinese", "English", ...; "" when unreadable),
    // from the desktop locale.
    static std::string SystemLanguage();
    // The language code stored at first start for a system language name.
    static std::string LanguageCodeFor(const std::string& systemLanguage);

    static void Reflect(engine::TypeBuilder<StartGame>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;
};
