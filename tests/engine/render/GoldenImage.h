/*
 * Checks a picture against its stored PNG and, if too many channels are off, saves the actual
 * picture to the test temp directory for viewing.
 */
#pragma once
// Compares a rendered picture with tests/engine/render/golden/<name>.png, per channel within
// a tolerance. SPROUT_UPDATE_GOLDENS=1 (or a missing golden) writes the picture instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Bitmap.h"

namespace engine::test {

inline void ExpectGoldenPicture(const Bitmap& img, const std::string& name, int tolerance = 3) {
    std::string path = std::string(SPROUT_SOURCE_DIR) + "/tests/engine/render/golden/" + name + ".png";
    const char* update = std::getenv("SPROUT_UPDATE_GOLDENS");
    // Writing returns before any comparison, so such a run passes whatever the picture shows.
    if ((update && std::string(update) == "1") || !std::filesystem::exists(path)) {
        ASSERT_TRUE(img.SavePng(path)) << path;
        std::printf("golden written: %s\n", path.c_str());
        return;
    }
    std::string error;
    Bitmap want = Bitmap::LoadFile(path, &error);
    // An ASSERT leaves only this function; the calling test goes on.
    ASSERT_FALSE(want.Empty()) << error;
    int bad = Bitmap::CountDifferent(img, want, tolerance);
    if (bad > 0) img.SavePng(std::string(::testing::TempDir()) + "/" + name + ".actual.png");
    EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ by more than " << tolerance << " (actual picture in "
                      << ::testing::TempDir() << ")";
}

}  // namespace engine::test
