// The ease table: every numbered ease at its ends and its middle, and the default for numbers
// scripts may pass outside the table.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    int number;
    float at0, atHalf, at1;
};

// Middle values from the textbook forms of each ease (flash: three straight legs; its in/out
// forms run the legs on quadratic time).
const EaseCase kCases[] = {
    {0, 0, 0.75f, 1},  // unset: the library default, out-quad
    {1, 0, 0.5f, 1},
    {2, 0, 0.29289322f, 1},
    {3, 0, 0.70710678f, 1},
    {4, 0, 0.5f, 1},
    {5, 0, 0.25f, 1},
    {6, 0, 0.75f, 1},
    {7, 0, 0.5f, 1},
    {8, 0, 0.125f, 1},
    {9, 0, 0.875f, 1},
    {10, 0, 0.5f, 1},
    {11, 0, 0.0625f, 1},
    {12, 0, 0.9375f, 1},
    {13, 0, 0.5f, 1},
    {14, 0, 0.03125f, 1},
    {15, 0, 0.96875f, 1},
    {16, 0, 0.5f, 1},
    {17, 0, 0.03125f, 1},
    {18, 0, 0.96875f, 1},
    {19, 0, 0.5f, 1},
    {20, 0, 0.13397460f, 1},
    {21, 0, 0.86602540f, 1},
    {22, 0, 0.5f, 1},
    {23, 0, -0.015625f, 1},
    {24, 0, 1.015625f, 1},
    {25, 0, 0.5f, 1},
    {26, 0, -0.0876975f, 1},
    {27, 0, 1.0876975f, 1},
    {28, 0, 0.5f, 1},
    {29, 0, 0.234375f, 1},
    {30, 0, 0.765625f, 1},
    {31, 0, 0.5f, 1},
    {32, 0, 0.5f, 1},
    {33, 0, 0.75f, 1},
    {34, 0, 0.25f, 1},
    {35, 0, 0.5f, 1},
};

TEST(EaseTest, EveryNumberedEaseAtStartMiddleAndEnd) {
    static_assert(sizeof(kCases) / sizeof(kCases[0]) == kEaseCount);
    for (const EaseCase& c : kCases) {
        Ease e = EaseFromNumber(c.number);
        ASSERT_EQ(static_cast<int>(e), c.number);
        EXPECT_NEAR(EvaluateEase(e, 0.f), c.at0, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 0.5f), c.atHalf, 1e-5f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.f), c.at1, 1e-5f) << EaseName(e);
    }
}

// A script's ease number outside 0-35 must not index past the table: it means the default.
TEST(EaseTest, NumbersOutsideTheTableUseTheDefault) {
    for (int64_t n : {int64_t(-1), int64_t(36), int64_t(255), int64_t(1) << 40}) {
        EXPECT_EQ(EaseFromNumber(n), Ease::Unset) << n;
        EXPECT_FLOAT_EQ(EvaluateEase(EaseFromNumber(n), 0.3f), EvaluateEase(kDefaultEase, 0.3f));
    }
    // An out-of-range enum value that reached the evaluator anyway.
    EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(200), 0.3f), EvaluateEase(kDefaultEase, 0.3f));
}

// Progress outside [0, 1] (rounding of summed steps) is clamped, so no ease runs past its end.
TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (int n = 0; n < kEaseCount; ++n) {
        Ease e = EaseFromNumber(n);
        EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), EvaluateEase(e, 0.f)) << EaseName(e);
        EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), EvaluateEase(e, 1.f)) << EaseName(e);
    }
}

}  // namespace
