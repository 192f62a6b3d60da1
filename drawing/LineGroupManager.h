/*
 * Declares a component that finds its lines by their ordered pair of ends and keeps drawing them
 * until they are hidden or removed. AddLine creates a line, ShowLine and HideLine flip its flag,
 * and the tick reads that flag.
 */
#pragma once
// Lines between pairs of scene nodes for connect-the-dots scenes, redrawn every frame while
// shown, plus the rubber-band line that follows a drag.
#include <map>
#include <string>
#include <vector>

#include "drawing/TwoPointLine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class LineGroupManager : public engine::Component {
    SPROUT_OBJECT(LineGroupManager, engine::Component)
public:
    // Read whenever a line is made, so a change affects later lines and leaves existing ones in
    // their kind.
    bool UseSprite = false;
    bool isAllowStart_To_End = true;
    // A single scene renderer reused by each drag; it is switched on and off, not cloned.
    engine::Ref<engine::LineRenderer> lineOnDragRenderer;
    engine::Ref<engine::LineRenderer> rendererTemplate;
    // Handed to sprite lines when they are made; lines drawn by a line renderer do not use it.
    float scaleMulti = 1.8f;
    engine::Ref<engine::SpriteRenderer> lineOnDragSprite;
    engine::Ref<engine::SpriteRenderer> spriteTemplate;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;

    // Lines in the order they were added, and whether each is shown.
    std::vector<TwoPointLinePtr> lines;
    // The keys are owned by the list above, so an entry must go together with its line or it would
    // dangle.
    std::map<TwoPointLine*, bool> LineGroup;

    // The pointers returned by these overloads belong to this component and hold only until the
    // line is removed.
    TwoPointLine* AddLine(engine::Transform* s, engine::Transform* e);
    TwoPointLine* AddLine(engine::LineRenderer* renderer, engine::Transform* s, engine::Transform* e);
    TwoPointLine* AddLine(engine::SpriteRenderer* sprite, engine::Transform* s, engine::Transform* e, bool dynamic);
    TwoPointLine* GetLine(engine::Transform* s, engine::Transform* e) const;
    TwoPointLine* GetLineByStart(engine::Transform* s) const;
    void ShowLine(engine::Transform* s, engine::Transform* e) { SetShown(s, e, true); }
    void HideLine(engine::Transform* s, engine::Transform* e) { SetShown(s, e, false); }
    void RemoveLine(TwoPointLine* line);
    void DrawDragLine(engine::Transform* p1, engine::Transform* p2);
    void EndDragLine(engine::Transform* p1, engine::Transform* p2);

    static void Reflect(engine::TypeBuilder<LineGroupManager>& t);

protected:
    void OnCreate() override;
    void OnTick() override;

private:
    void SetShown(engine::Transform* s, engine::Transform* e, bool shown);
    TwoPointLine* Keep(TwoPointLinePtr line, bool shown);
};
