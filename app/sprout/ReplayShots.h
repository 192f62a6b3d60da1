#pragma once
// The screenshots an input replay asks for (`T shot NAME`): written to the --shots folder as
// NAME.png and, with --golden DIR, compared with DIR/NAME.png per channel within a tolerance.
// SPROUT_UPDATE_GOLDENS=1 writes the golden pictures instead of comparing.
#include <string>

namespace engine {
class Bitmap;
}

namespace sprout {

class ReplayShots {
public:
    ReplayShots(std::string shotsDir, std::string goldenDir, int tolerance);
    // Writes the screen as last drawn under `name`; false (with an error line) when it cannot be
    // written or differs from its golden picture.
    bool Take(const std::string& name);
    int Failures() const { return failures_; }
    int Taken() const { return taken_; }

    // `sprout --compare A B`: 0 when the pictures match (no pixel has a channel differing by
    // more than `tolerance`), 1 when they differ or cannot be read; the outcome is one line.
    static int ComparePictures(const std::string& a, const std::string& b, int tolerance);

private:
    bool CheckGolden(const engine::Bitmap& shot, const std::string& name, const std::string& shotPath);
    std::string shotsDir_, goldenDir_;
    int tolerance_;
    bool update_;
    int failures_ = 0;
    int taken_ = 0;
};

}  // namespace sprout
