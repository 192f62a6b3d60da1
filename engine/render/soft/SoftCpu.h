#pragma once
// Which vector instructions the software rasteriser's routines use. Every routine has a scalar
// form and vector forms that give the same bytes; the widest the processor has is chosen at
// run time. SPROUT_SOFT_SIMD=scalar|sse2|avx2|avx512 (read once) or SetLimit caps the choice,
// so tests can run every form on one machine and compare them.
namespace engine::soft {

enum class SoftSimd : int { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

class SoftCpu {
public:
    // The widest form this processor runs (AVX-512 means its BW and VL parts too).
    static SoftSimd Detected();
    // The form routines use now: Detected(), capped by the environment and by SetLimit.
    static SoftSimd Level();
    static void SetLimit(SoftSimd limit);
    static const char* Name(SoftSimd simd);
};

}  // namespace engine::soft
