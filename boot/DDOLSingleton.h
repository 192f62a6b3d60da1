#pragma once
// Base of the persistent services: components of the one node "DDOLGameObject", which
// survives scene loads. Instance() finds an active node of that name in the loaded scenes (or
// creates it), marks it persistent and returns T's component on it, adding one when missing.
// Instance is cleared when the application quits. Main thread only.
#include "boot/MethodExtension.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace ddol {
// Name of the shared persistent node.
inline constexpr const char* kNodeName = "DDOLGameObject";
engine::Node* FindOrCreateNode();
}  // namespace ddol

template <class T>
class DDOLSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!instance_) {
            if (!go_) go_ = ddol::FindOrCreateNode();
            engine::World::Get().Scenes().MarkPersistent(go_.Get());
            instance_ = MethodExtension::GetOrAddComponent<T>(go_.Get());
            if (!quitHooked_) {
                quitHooked_ = true;
                engine::World::Get().OnQuit([] {
                    instance_.Reset();
                    quitHooked_ = false;
                });
            }
        }
        return instance_.Get();
    }
    // Instance without creating it.
    static T* Peek() { return instance_.Get(); }
    static engine::Node* go() { return go_.Get(); }
    static void set_go(engine::Node* node) { go_ = node; }
    virtual void Init() {}

private:
    static inline engine::Ref<T> instance_;
    static inline engine::Ref<engine::Node> go_;
    static inline bool quitHooked_ = false;
};
