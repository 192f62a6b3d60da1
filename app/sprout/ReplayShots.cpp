/*
 * Saves the screen as PNG during a replay and checks it against golden pictures. The constructor
 * settles the folders and the mode; Take then reads the screen once, writes that bitmap and hands
 * the same one to CheckGolden. CheckGolden only returns its verdict and Take does the counting, so
 * a replay can go on after a bad shot and be judged by the totals. ComparePictures needs no
 * object: it compares two files and answers with an exit code.
 */
#include "app/sprout/ReplayShots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Presentation.h"

namespace sprout {

ReplayShots::ReplayShots(std::string shotsDir, std::string goldenDir, int tolerance)
    : shotsDir_(std::move(shotsDir)), goldenDir_(std::move(goldenDir)), tolerance_(tolerance) {
    const char* update = std::getenv("SPROUT_UPDATE_GOLDENS");
    // Only the exact value 1 turns updating on; an unset variable, 0 or true leave the comparison
    // in force.
    update_ = update && std::string(update) == "1";
    std::error_code ec;
    if (!shotsDir_.empty()) std::filesystem::create_directories(shotsDir_, ec);
    if (ec) engine::Log::Error("replay: cannot create the shots folder '" + shotsDir_ + "': " + ec.message());
    // Made only when updating: in a comparison a missing folder shows up as a missing golden
    // picture.
    if (update_ && !goldenDir_.empty()) std::filesystem::create_directories(goldenDir_, ec);
}

bool ReplayShots::Take(const std::string& name) {
    using engine::Log;
    if (shotsDir_.empty() && goldenDir_.empty()) {
        Log::Info("replay: shot " + name + " skipped (no --shots folder)");
        return true;
    }
    engine::Bitmap img;
    engine::RenderSystem* render = engine::Presentation::Render();
    if (!render || !render->ReadScreen(img)) {
        Log::Error("replay: cannot read the screen for the shot " + name);
        ++failures_;
        return false;
    }
    // Counts screens read, not files written: a shot whose PNG cannot be saved raises both taken_
    // and failures_, an unreadable screen only failures_.
    ++taken_;
    std::string path;
    if (!shotsDir_.empty()) {
        path = shotsDir_ + "/" + name + ".png";
        // Written before the comparison, so a shot that differs is on disk to look at.
        if (!img.SavePng(path)) {
            Log::Error("replay: cannot write the shot '" + path + "'");
            ++failures_;
            return false;
        }
        Log::Info("replay: shot " + name + " written to " + path);
    }
    if (goldenDir_.empty()) return true;
    if (!CheckGolden(img, name, path)) {
        ++failures_;
        return false;
    }
    return true;
}

bool ReplayShots::CheckGolden(const engine::Bitmap& shot, const std::string& name, const std::string& shotPath) {
    using engine::Log;
    std::string golden = goldenDir_ + "/" + name + ".png";
    if (update_) {
        if (!shot.SavePng(golden)) {
            Log::Error("replay: cannot write the golden picture '" + golden + "'");
            return false;
        }
        Log::Info("replay: golden written: " + golden);
        return true;
    }
    // A missing golden picture fails the shot instead of letting it pass unchecked.
    if (!std::filesystem::exists(golden)) {
        Log::Error("replay: shot " + name + " has no golden picture " + golden +
                   " (SPROUT_UPDATE_GOLDENS=1 writes it; scripts/update-demo-goldens for the demo)");
        return false;
    }
    std::string error;
    engine::Bitmap want = engine::Bitmap::LoadFile(golden, &error);
    if (want.Empty()) {
        Log::Error("replay: cannot read the golden picture " + golden + ": " + error);
        return false;
    }
    // With a tolerance of 2, a pixel with a channel off by 2 still matches and one off by 3 counts
    // as bad; a single bad pixel fails the shot.
    int bad = engine::Bitmap::CountDifferent(shot, want, tolerance_);
    if (bad > 0) {
        // Sizes are added only when they differ, for example (1280x720 against 640x360).
        std::string sizes = shot.Width() == want.Width() && shot.Height() == want.Height()
                                ? ""
                                : " (" + std::to_string(shot.Width()) + "x" + std::to_string(shot.Height()) + " against " +
                                      std::to_string(want.Width()) + "x" + std::to_string(want.Height()) + ")";
        Log::Error("replay: shot " + name + " differs from " + golden + ": " + std::to_string(bad) +
                   " pixels differ by more than " + std::to_string(tolerance_) + sizes +
                   (shotPath.empty() ? "" : "; the shot is " + shotPath));
        return false;
    }
    Log::Info("replay: shot " + name + " matches " + golden);
    return true;
}

int ReplayShots::ComparePictures(const std::string& a, const std::string& b, int tolerance) {
    std::string error;
    engine::Bitmap pa = engine::Bitmap::LoadFile(a, &error);
    if (pa.Empty()) {
        std::fprintf(stderr, "sprout: cannot read the picture '%s': %s\n", a.c_str(), error.c_str());
        return 1;
    }
    engine::Bitmap pb = engine::Bitmap::LoadFile(b, &error);
    if (pb.Empty()) {
        std::fprintf(stderr, "sprout: cannot read the picture '%s': %s\n", b.c_str(), error.c_str());
        return 1;
    }
    // Settled before counting, so the pixel total printed below holds for both pictures.
    if (pa.Width() != pb.Width() || pa.Height() != pb.Height()) {
        std::printf("sprout: %s is %dx%d, %s is %dx%d: they differ\n", a.c_str(), pa.Width(), pa.Height(), b.c_str(),
                    pb.Width(), pb.Height());
        return 1;
    }
    int bad = engine::Bitmap::CountDifferent(pa, pb, tolerance);
    if (bad > 0) {
        std::printf("sprout: %d of %d pixels differ by more than %d\n", bad, pa.Width() * pa.Height(), tolerance);
        return 1;
    }
    std::printf("sprout: the pictures match (tolerance %d)\n", tolerance);
    return 0;
}

}  // namespace sprout
