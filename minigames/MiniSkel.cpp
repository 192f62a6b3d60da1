#include "minigames/MiniSkel.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

engine::Component* MiniSkel::Find(engine::Node* node) {
    if (!node) return nullptr;
    if (engine::Component* c = node->GetComponent(kType)) return c;
    for (const auto& child : node->Children())
        if (engine::Component* c = Find(child.get())) return c;
    return nullptr;
}

bool MiniSkel::Call(engine::Component* skel, std::string_view method, std::span<const engine::Value> args) {
    if (!skel) return false;
    const engine::TypeInfo* info = skel->GetTypeInfo();
    const engine::MethodGroup* g = info ? info->FindMethod(method) : nullptr;
    if (!g) return false;
    engine::InvokeMethod(*g, skel, args);
    return true;
}

bool MiniSkel::SetAnimation(engine::Component* skel, int track, std::string_view name, bool loop) {
    const engine::Value args[] = {engine::Value(track), engine::Value(std::string(name)), engine::Value(loop)};
    return Call(skel, "SetAnimation", args);
}

float MiniSkel::Duration(engine::Component* skel, std::string_view name) {
    if (!skel) return 0;
    const engine::TypeInfo* info = skel->GetTypeInfo();
    const engine::MethodGroup* g = info ? info->FindMethod("GetAnimationDuration") : nullptr;
    if (!g) return 0;
    const engine::Value args[] = {engine::Value(std::string(name))};
    const double d = engine::InvokeMethod(*g, skel, args).AsNumber(0);
    return std::isfinite(d) && d > 0 ? static_cast<float>(d) : 0.f;
}

bool MiniSkel::SetSkin(engine::Component* skel, std::string_view skin) {
    const engine::Value args[] = {engine::Value(std::string(skin))};
    return Call(skel, "SetSkin", args);
}
