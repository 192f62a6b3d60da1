/*
 * Makes the service classes known to the reflection registry. Classes with their own Reflect go
 * through Register, while enums and static classes are described by hand, each behind a check that
 * the name is still free. RegisterServiceTypes is the entry point and calls RegisterMessenger for
 * the messenger's static classes.
 */
#include "services/ServiceTypes.h"

#include <string_view>

#include "engine/reflect/TypeRegistry.h"
#include "services/AudioData.h"
#include "services/AudioManager.h"
#include "services/AudioMgr.h"
#include "services/ChangeLanguage.h"
#include "services/EventMgr.h"
#include "boot/Message.h"
#include "services/FwMultiLang.h"
#include "services/MessageCenter.h"
#include "services/Messenger.h"
#include "services/MessengerBehaviour.h"
#include "boot/MsgType.h"
#include "services/ObjectPoolManager.h"
#include "services/SECallBack.h"
#include "services/SEManger.h"
#include "services/Timer.h"
#include "services/TimerTask.h"
#include "services/UiMgr.h"
#include "services/UiTip.h"
#include "services/WebviewController.h"

namespace {

// The messenger's no-argument form; scripts use LuaMessenger for the typed ones.
void RegisterMessenger(engine::TypeRegistry& r) {
    // These numbers repeat the values of the MessengerMode enum and must change together with it.
    r.Enum("MessengerMode", {{"DONT_REQUIRE_LISTENER", 0}, {"REQUIRE_LISTENER", 1}});
    r.Static("MessengerInternal")
        .StaticProperty(
            "DEFAULT_MODE", [] { return MessengerInternal::DEFAULT_MODE; },
            [](MessengerMode mode) {
                // An enum variable can hold a number without a name, so a value such as 2 is
                // ignored and the old mode stays.
                if (mode == MessengerMode::DONT_REQUIRE_LISTENER || mode == MessengerMode::REQUIRE_LISTENER)
                    MessengerInternal::DEFAULT_MODE = mode;
            });
    // Both Broadcast forms are registered because the one without a mode leaves that choice to
    // Messenger<>.
    r.Static("Messenger")
        .StaticMethod("AddListener",
                      [](std::string_view type, Messenger<>::Callback cb) { Messenger<>::AddListener(type, cb); })
        .StaticMethod("RemoveListener",
                      [](std::string_view type, Messenger<>::Callback cb) { Messenger<>::RemoveListener(type, cb); })
        .StaticMethod("Broadcast", [](std::string_view type) { Messenger<>::Broadcast(type); })
        .StaticMethod("Broadcast", [](std::string_view type, MessengerMode mode) { Messenger<>::Broadcast(type, mode); });
}

}  // namespace

void RegisterServiceTypes(engine::TypeRegistry& r) {
    r.Register<EventMgr>();
    r.Register<TimerTask>();
    r.Register<Timer>();
    r.Register<ObjectPoolManager>();
    r.Register<MessengerBehaviour>();
    r.Register<Message>();
    // The result is dropped; the call matters only for what getting the instance sets up.
    MessageCenter::Instance();  // the dispatcher of Message::Send
    r.Register<AudioManager>();
    r.Register<AudioData>();
    r.Register<AudioMgr>();
    r.Register<SEManger>();
    r.Register<SECallBack>();
    r.Register<UiMgr>();
    r.Register<UiTip>();
    r.Register<WebviewController>();
    r.Register<FwMultiLang>();
    r.Register<ChangeLanguage>();
    // From here on a name that is already registered is left alone, so the earlier definition
    // wins.
    if (!r.Find("Language")) r.Enum("Language", {{"EN", 0}, {"CN", 1}});
    if (!r.Find("Messenger")) RegisterMessenger(r);
    if (!r.Find("MessageCenter")) MessageCenter::Register(r);
    // The getter reads HTTP_LOADER on each access, not once at registration.
    if (!r.Find("MsgType")) r.Static("MsgType").StaticProperty("HTTP_LOADER", [] { return MsgType::HTTP_LOADER; });
}
