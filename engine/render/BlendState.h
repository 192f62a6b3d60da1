#pragma once
// How a drawn colour combines with what is already there: result = src * srcFactor +
// dst * dstFactor, for colour and alpha. Factors use the standard GPU numbering that content
// stores in material floats ("_BlendSrc", "_BlendDst").
namespace engine {

enum class BlendFactor : int {
    Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
    OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10,
};

struct BlendState {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::OneMinusSrcAlpha;

    static BlendState Alpha() { return {}; }
    static BlendState Opaque() { return {BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero}; }
    static BlendState Additive() { return {BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::One}; }
    static BlendState Multiply() { return {BlendFactor::DstColor, BlendFactor::Zero, BlendFactor::Zero, BlendFactor::One}; }
    // The same factors for colour and alpha (how content's two numbers are meant).
    static BlendState FromFactors(int src, int dst);

    bool operator==(const BlendState& o) const {
        return src == o.src && dst == o.dst && srcAlpha == o.srcAlpha && dstAlpha == o.dstAlpha;
    }
};

}  // namespace engine
