#pragma once
// The graphics a canvas draws, in drawing order (depth first, parents before children), with
// the rectangle masks that clip each. Nested canvases that sort on their own are left out;
// they are canvases of their own.
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

class CanvasContent {
public:
    struct Entry {
        Graphic* graphic;
        int firstMask, maskCount;  // into Masks()
        bool hidden;               // a mask's own graphic that is not shown
    };
    void Collect(const Canvas& canvas);
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<RectTransform*>& Masks() const { return masks_; }

private:
    void Walk(class Node* node, const Canvas& canvas, std::vector<RectTransform*>& stack);
    std::vector<Entry> entries_;
    std::vector<RectTransform*> masks_;
};

}  // namespace engine
