#pragma once
// The writing board: a digit is written with the painter's pen, and the board checks that the
// stroke passes the zones (the children of "Ways/W1") in order; on release it shows the tip
// "书写<n>成功" or "书写<n>失败" (and wipes a failed writing).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture;
class RectTransform;
class Component;
}  // namespace engine
class Painter;

class DrawController : public engine::Component {
    SPROUT_OBJECT(DrawController, engine::Component)
public:
    engine::Ref<Painter> painterCanvas;
    engine::Ref<engine::Texture> drawImage;
    engine::Color drawColor = engine::Color::White();
    int number = 1;
    bool _isMouseDown = false;
    std::vector<bool> check;
    int checkId = 0;
    std::vector<engine::Ref<engine::RectTransform>> ways;
    engine::Ref<engine::Component> tipAni;

    void SetDrawImg(engine::Texture* tex) { drawImage = tex; }
    void SetDrawColor(const engine::Color& color) { drawColor = color; }
    // Rebuilds the zones; the argument is not stored.
    void SetNumer(int number);
    // One pointer position against the zones (see the class comment).
    void CheckPoint(const engine::Vector2& screen);
    static void Reflect(engine::TypeBuilder<DrawController>& t);

protected:
    void OnStart() override;
    void OnFixedTick() override;
    void OnTick() override;
};
