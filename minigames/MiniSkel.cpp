/*
 * Finds a skeletal component on or below a node and drives it by one of two routes. A component
 * that is a SkeletonHost is called directly; any other goes through its reflected type info, by
 * method name. Find supplies the component that the other calls take, and they accept null, so its
 * result can be passed on untested.
 */
#include "minigames/MiniSkel.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/skeletal/SkelAnimation.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"
#include "engine/skeletal/SkeletonHost.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonSprite.h"

namespace {
engine::skeletal::SkeletonHost* MiniHost(engine::Component* c) { return dynamic_cast<engine::skeletal::SkeletonHost*>(c); }
}  // namespace

engine::Component* MiniSkel::Find(engine::Node* node) {
    if (!node) return nullptr;
    // The skeletal runtime's world or UI skeleton, else a component of the reflected name.
    if (engine::Component* c = node->GetComponent<engine::skeletal::SkeletonSprite>()) return c;
    if (engine::Component* c = node->GetComponent<engine::skeletal::SkeletonImage>()) return c;
    if (engine::Component* c = node->GetComponent(kType)) return c;
    // Depth first: the whole subtree of one child is searched before the next child, so the first
    // hit need not be the shallowest.
    for (const auto& child : node->Children())
        if (engine::Component* c = Find(child.get())) return c;
    return nullptr;
}

// True means the method was found and invoked; whatever it returned is dropped.
bool MiniSkel::Call(engine::Component* skel, std::string_view method, std::span<const engine::Value> args) {
    if (!skel) return false;
    const engine::TypeInfo* info = skel->GetTypeInfo();
    const engine::MethodGroup* g = info ? info->FindMethod(method) : nullptr;
    if (!g) return false;
    engine::InvokeMethod(*g, skel, args);
    return true;
}

bool MiniSkel::SetAnimation(engine::Component* skel, int track, std::string_view name, bool loop) {
    // The direct route returns the host's own answer, while the reflected one can only tell that a
    // SetAnimation method was there to call.
    if (auto* host = MiniHost(skel)) return host->SetSkeletalAnimation(track, name, loop);
    const engine::Value args[] = {engine::Value(track), engine::Value(std::string(name)), engine::Value(loop)};
    return Call(skel, "SetAnimation", args);
}

float MiniSkel::Duration(engine::Component* skel, std::string_view name) {
    if (!skel) return 0;
    if (auto* host = MiniHost(skel)) {
        const engine::skeletal::SkeletonData* data = host->GetSkeleton() ? &host->GetSkeleton()->Data() : nullptr;
        const engine::skeletal::SkelAnimation* a = data ? data->FindAnimation(name) : nullptr;
        // Missing, non-finite and non-positive lengths all become 0, so callers have one value to
        // test for. The reflected route below applies the same filter.
        return a && std::isfinite(a->duration) && a->duration > 0 ? a->duration : 0.f;
    }
    const engine::TypeInfo* info = skel->GetTypeInfo();
    const engine::MethodGroup* g = info ? info->FindMethod("GetAnimationDuration") : nullptr;
    if (!g) return 0;
    const engine::Value args[] = {engine::Value(std::string(name))};
    const double d = engine::InvokeMethod(*g, skel, args).AsNumber(0);
    return std::isfinite(d) && d > 0 ? static_cast<float>(d) : 0.f;
}

bool MiniSkel::SetSkin(engine::Component* skel, std::string_view skin) {
    // A host that has no skeleton reports false without trying the skin.
    if (auto* host = MiniHost(skel)) return host->GetSkeleton() && host->GetSkeleton()->SetSkin(skin);
    const engine::Value args[] = {engine::Value(std::string(skin))};
    return Call(skel, "SetSkin", args);
}
