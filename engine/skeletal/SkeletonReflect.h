/*
 * Registers one set of properties and methods on whichever component type is passed in, as long as
 * it offers the accessors the lambdas call. Playback settings are read from and written to the
 * component's instance, and their setters store the value and do nothing more. The methods fetch
 * the skeleton anew on each call and accept that there may be none.
 */
#pragma once
// The script and scene surface both skeleton components share.
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/skeletal/SkeletonAsset.h"

namespace engine::skeletal {

template <class C>
void ReflectSkeletonHost(TypeBuilder<C>& t) {
    t.Property("skeletonData", [](C* c) { return c->GetSkeletonData(); },
               [](C* c, SkeletonAsset* a) { c->SetSkeletonData(a); }, true)
        .Property("initialSkinName", [](C* c) { return c->Instance().initialSkinName; },
                  [](C* c, std::string s) { c->Instance().initialSkinName = std::move(s); }, true)
        .Property("animationName", [](C* c) { return c->Instance().animationName; },
                  [](C* c, std::string s) { c->Instance().animationName = std::move(s); }, true)
        .Property("loop", [](C* c) { return c->Instance().loop; }, [](C* c, bool v) { c->Instance().loop = v; }, true)
        .Property("timeScale", [](C* c) { return c->Instance().timeScale; },
                  [](C* c, float v) { c->Instance().timeScale = v; }, true)
        .Property("unscaledTime", [](C* c) { return c->Instance().unscaledTime; },
                  [](C* c, bool v) { c->Instance().unscaledTime = v; }, true)
        .Property("AnimationState", [](C* c) { return c->GetState(); })
        .Method("Initialize", [](C* c, bool overwrite) { return c->Initialize(overwrite); }, Optional{1})
        .Method("HasAnimation", [](C* c, std::string name) {
            // Without a skeleton the answer is false, the same as for an unknown name.
            Skeleton* s = c->GetSkeleton();
            return s && s->Data().FindAnimation(name) != nullptr;
        })
        .Method("SetSkin", [](C* c, std::string name) {
            Skeleton* s = c->GetSkeleton();
            return s && s->SetSkin(name);
        })
        .Method("GetSkinName", [](C* c) {
            Skeleton* s = c->GetSkeleton();
            // Both a missing skeleton and a skeleton with no current skin read as "default".
            return s && s->GetSkin() ? s->GetSkin()->Name() : std::string("default");
        })
        .Method("SetAttachment", [](C* c, std::string slot, std::string name) {
            Skeleton* s = c->GetSkeleton();
            // False can mean that there is no skeleton or that the skeleton refused the change; a
            // script can't tell which.
            return s && s->SetAttachment(slot, name);
        })
        .Method("SetToSetupPose", [](C* c) {
            if (Skeleton* s = c->GetSkeleton()) s->SetToSetupPose();
        });
}

}  // namespace engine::skeletal
