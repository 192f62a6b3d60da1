#pragma once
// A UI canvas. Overlay canvases are drawn over every camera in screen pixels; camera
// canvases stand `planeDistance` in front of their camera and fill its view; world canvases
// are placed like any node. A root canvas sizes its own rectangle to the screen (divided by
// its scale factor, which a canvas scaler may set). Canvases draw in sorting order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    SPROUT_OBJECT(Canvas, Component)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* GetWorldCamera() const;
    void SetWorldCamera(Camera* c);
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100;

    const std::string& GetSortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string n) { sortingLayerName_ = n.empty() ? "Default" : std::move(n); }
    int SortingLayerValue() const;

    float GetScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);

    RectTransform* GetRectTransform() const;
    // A root canvas, or a nested one that sorts on its own.
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    bool SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting; }
    // The camera the canvas is seen through: none for overlays (and camera canvases without
    // a camera, which then draw as overlays).
    Camera* EventCamera() const;
    bool DrawsAsOverlay() const;

    // Places and sizes a root canvas for the current screen (done before hit tests and drawing).
    void UpdateRect();
    static void UpdateAll();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Component> worldCamera_;
    std::string sortingLayerName_ = "Default";
    float scaleFactor_ = 1;
};

// The nearest canvas at or above a node (nullptr when there is none).
Canvas* FindCanvasAbove(const class Node* node);

}  // namespace engine
