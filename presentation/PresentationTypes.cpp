#include "presentation/PresentationTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "presentation/AnimationPlaySkel.h"
#include "presentation/FadeModel.h"
#include "presentation/RandomShowSkelNode.h"
#include "presentation/SkelAlphaChanger.h"
#include "presentation/SkelChangeSkin.h"
#include "presentation/SkelSlotSkin.h"

void RegisterPresentationTypes(engine::TypeRegistry& r) {
    if (engine::TypeOf<SkelSlotSkin>()) return;
    r.Register<SkelSlotSkin>();
    r.Register<SkelChangeSkin>();
    r.Register<SkelAlphaChanger>();
    r.Register<RandomShowSkelNode>();
    r.Register<AnimationPlaySkel>();
    r.Register<FadeModel>();
    r.Enum("FadeModel.RenderingMode", {{"Opaque", 0}, {"Cutout", 1}, {"Fade", 2}, {"Transparent", 3}});
}
