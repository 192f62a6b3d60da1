/*
 * Fills the type registry with the UI classes, their enumerations and the static
 * RectTransformUtility functions, so that they can be reached by name through reflection. Classes
 * go in first, starting with the listener lists, then the enumerations as name and number pairs,
 * then the utility functions wrapped in lambdas. The wrappers turn C++ out-parameters into return
 * values.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/UIPolygon.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& r) {
    // A registered Canvas stands for the whole set, so a repeated call returns here instead of
    // registering everything twice.
    if (TypeOf<Canvas>()) return;
    r.Register<ButtonClickedEvent>();
    r.Register<ToggleEvent>();
    r.Register<SliderEvent>();
    r.Register<TextEvent>();
    r.Register<ScrollRectEvent>();
    r.Register<Font>();
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<CanvasScaler>();
    r.Register<CanvasGroup>();
    // Graphic goes in ahead of UIPolygon, which names it as its base. WorldText derives from
    // Renderer, which is not registered here and has to be present already.
    r.Register<Graphic>();
    r.Register<Image>();
    r.Register<RawImage>();
    r.Register<Text>();
    r.Register<WorldText>();
    r.Register<UIPolygon>();
    r.Register<RectMask2D>();
    r.Register<Mask>();
    r.Register<Selectable>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<ToggleGroup>();
    r.Register<Slider>();
    r.Register<Scrollbar>();
    r.Register<ScrollRect>();
    r.Register<InputField>();
    r.Register<GridLayoutGroup>();
    r.Register<GraphicRaycaster>();
    // The numbers in these tables are literals, which the compiler does not check against C++
    // enumerators; a change of order there has to be repeated here.
    r.Enum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    r.Enum("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}, {"ConstantPhysicalSize", 2}});
    r.Enum("ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    r.Enum("ImageType", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    r.Enum("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    // The values run row by row: 3 * row + column, so MiddleRight is 3 * 1 + 2 = 5.
    r.Enum("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
                          {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    // Bold and Italic are separate bits, which makes BoldAndItalic 1 + 2 = 3.
    r.Enum("FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    r.Enum("SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.Enum("MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    r.Enum("GridConstraint", {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    r.Static("RectTransformUtility")
        .StaticMethod("ScreenPointToLocalPointInRectangle", [](RectTransform* rt, Vector2 screen, Camera* cam) {
            Vector2 local;
            // A miss returns an empty Value, which the caller can tell apart from a hit at (0, 0).
            return RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, cam, local) ? Value(local) : Value();
        }, Optional{1})
        .StaticMethod("ScreenPointToWorldPointInRectangle", [](RectTransform* rt, Vector2 screen, Camera* cam) {
            Vector3 world;
            return RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, screen, cam, world) ? Value(world) : Value();
        }, Optional{1})
        .StaticMethod("RectangleContainsScreenPoint", [](RectTransform* rt, Vector2 screen, Camera* cam) {
            return RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam);
        }, Optional{1})
        .StaticMethod("WorldToScreenPoint", [](Camera* cam, Vector3 world) {
            // Here the camera comes first and is not marked optional, unlike in the three
            // functions above.
            return RectTransformUtility::WorldToScreenPoint(cam, world);
        });
}

}  // namespace engine
