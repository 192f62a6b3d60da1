/*
 * Maps content's two factor numbers to a blend state, with One replacing numbers outside 0 to 10.
 */
#include "engine/render/BlendState.h"

namespace engine {

BlendState BlendState::FromFactors(int src, int dst) {
    auto f = [](int v) { return v >= 0 && v <= 10 ? static_cast<BlendFactor>(v) : BlendFactor::One; };
    return {f(src), f(dst), f(src), f(dst)};
}

}  // namespace engine
