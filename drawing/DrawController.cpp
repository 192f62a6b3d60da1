/*
 * Judges a written digit by the order in which the pointer enters a row of zones. SetNumer
 * collects the zones, a press inside the board clears the canvas and starts at zone 0, and each
 * held frame feeds CheckPoint and the painter. The release compares checkId with the number of
 * zones and shows the verdict. checkId carries the whole result: the next zone expected, the zone
 * count when all are passed, or -1 after a mistake.
 */
#include "drawing/DrawController.h"

#include "boot/RunEnv.h"
#include "drawing/Painter.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "services/UiMgr.h"

namespace {
// For number 3 and the verdict "成功" this gives "书写<3>成功".
std::string DrawControllerTip(const char* verdict, int number) { return std::string("书写<") + std::to_string(number) + ">" + verdict; }
}  // namespace

void DrawController::OnStart() { SetNumer(number); }

// Children that are not RectTransforms are skipped, so a zone's index can differ from its child
// index. check is resized along with ways because CheckPoint uses one index for both.
void DrawController::SetNumer(int) {
    ways.clear();
    if (engine::Transform* root = GetNode()->GetTransform()->Find("Ways/W1"))
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (auto* r = dynamic_cast<engine::RectTransform*>(root->GetChild(i))) ways.emplace_back(r);
    check.assign(ways.size(), false);
}

// The pen settings are pushed again on each fixed tick, so a new drawImage or drawColor takes
// effect at the next one, and values set elsewhere on the painter are overwritten.
void DrawController::OnFixedTick() {
    Painter* p = painterCanvas.Get();
    if (!p || !p->penMat) return;
    if (drawImage) p->penMat->SetMainTexture(drawImage.Get());
    p->m_penColor = drawColor;
    p->penMat->SetFloat("_Alpha", 1);
    p->brushScale = 1;
    p->SetIsErase(false);
    p->paintType = Painter::PaintType::DrawLine;
}

void DrawController::CheckPoint(const engine::Vector2& screen) {
    if (checkId < 0) return;  // wrong for the rest of the stroke
    auto* cam = dynamic_cast<engine::Camera*>(RunEnv::MainCamera().Get());
    bool later = false;
    for (int i = 0; i < static_cast<int>(ways.size()); ++i) {
        engine::RectTransform* zone = ways[static_cast<size_t>(i)].Get();
        if (!zone || !engine::RectTransformUtility::RectangleContainsScreenPoint(zone, screen, cam)) continue;
        // The expected zone wins even if a later one overlaps it. With checkId 1, a position in
        // zones 1 and 2 moves on to 2, one in zone 2 alone is a mistake, and one back in zone 0
        // changes nothing.
        if (i == checkId) {
            check[static_cast<size_t>(i)] = true;
            ++checkId;
            return;
        }
        later |= i > checkId;
    }
    if (later) checkId = -1;
}

void DrawController::OnTick() {
    Painter* p = painterCanvas.Get();
    if (!p) return;
    engine::Vector3 m = engine::Input::MousePosition();
    m.z = 0;
    const engine::Vector2 screen(m.x, m.y);
    auto* self = dynamic_cast<engine::RectTransform*>(GetNode()->GetTransform());
    const bool inside = self && engine::RectTransformUtility::RectangleContainsScreenPoint(self, screen, engine::Camera::Main());
    // A stroke must start inside the board. The press frame only draws the first spot; zones are
    // checked from the next held frame on.
    if (engine::Input::GetMouseButtonDown(0) && inside) {
        p->ClearCanvas();
        check.assign(ways.size(), false);
        checkId = 0;
        _isMouseDown = true;
        p->ClickDraw(m, engine::Camera::Main(), p->PenTexture(), p->brushScale, p->penMat.Get(), p->m_rt.Get());
    } else if (engine::Input::GetMouseButton(0) && _isMouseDown && inside) {
        CheckPoint(screen);
        p->Drawing(m, engine::Camera::Main(), p->m_rt.Get(), false);
    }
    // The release is judged outside the board too, otherwise a stroke that left it would never
    // end.
    if (engine::Input::GetMouseButtonUp(0) && _isMouseDown) {
        // The cast keeps the comparison signed: against an unsigned size, the -1 of a wrong stroke
        // would become a huge number and pass as success.
        if (checkId < static_cast<int>(ways.size())) {
            UiMgr::ShowTip(DrawControllerTip("失败", number), 0);
            p->ClearCanvas();
        } else {
            // The finished writing stays visible until the next press clears it.
            UiMgr::ShowTip(DrawControllerTip("成功", number), 0);
        }
        p->EndDraw();
        _isMouseDown = false;
    }
}

// The registered names are plain strings, so renaming a member does not change them by itself.
void DrawController::Reflect(engine::TypeBuilder<DrawController>& t) {
    using C = DrawController;
    t.Base<engine::Component>()
        .Field("painterCanvas", &C::painterCanvas)
        .Field("drawImage", &C::drawImage, "pen texture")
        .Field("drawColor", &C::drawColor)
        .Field("number", &C::number, "the digit being written")
        .Field("_isMouseDown", &C::_isMouseDown, "", false)
        .Field("check", &C::check, "", false)
        .Field("checkId", &C::checkId, "next zone (-1: wrong)", false)
        .Field("ways", &C::ways, "zone rectangles", false)
        .Field("tipAni", &C::tipAni, "not used by the board")
        .Method("SetDrawImg", &C::SetDrawImg)
        .Method("SetDrawColor", &C::SetDrawColor)
        .Method("SetNumer", &C::SetNumer);
}
