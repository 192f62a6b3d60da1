/*
 * Holds lines between two transforms, each with a shown flag, and on every tick redraws those
 * whose flag is set. Lines cloned from a template start hidden until ShowLine, while lines given
 * an existing renderer start shown. The drag line borrows one renderer from the scene and gives it
 * back hidden, whereas RemoveLine destroys the node of its line. The list owns the lines and the
 * map refers to them by raw pointer, so every change has to touch both.
 */
#include "drawing/LineGroupManager.h"
#include "drawing/LineConnectDot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

using engine::Transform;

// Missing templates are only logged here, so the methods that need one test for it again before
// use.
void LineGroupManager::OnCreate() {
    if (lineOnDragRenderer) lineOnDragRenderer->GetNode()->SetActive(false);
    if (!rendererTemplate || !lineOnDragRenderer) engine::Log::Error("Need to asign Renderers !");
    if (!spriteTemplate || !lineOnDragSprite) engine::Log::Error("Need to asign Sprite template !");
    lines.clear();
    LineGroup.clear();
}

// The raw pointer is taken before the move, which leaves the parameter empty. It serves as the map
// key and as the result, while ownership stays with the list.
TwoPointLine* LineGroupManager::Keep(TwoPointLinePtr line, bool shown) {
    TwoPointLine* raw = line.get();
    lines.push_back(std::move(line));
    LineGroup[raw] = shown;
    return raw;
}

// Asking twice for the same pair gives the same line with its shown flag unchanged, and no second
// clone. The pair is ordered, so A to B and B to A are two lines. Returns null when the template
// for the chosen kind is missing.
TwoPointLine* LineGroupManager::AddLine(Transform* s, Transform* e) {
    if (TwoPointLine* existing = GetLine(s, e)) return existing;
    // Clones become siblings of this component's node, not its children.
    Transform* parent = GetNode()->GetTransform()->GetParent();
    if (UseSprite) {
        if (!spriteTemplate) return nullptr;
        engine::Node* clone = spriteTemplate->GetNode()->Instantiate(parent);
        auto* sprite = clone->GetComponent<engine::SpriteRenderer>();
        return Keep(std::make_shared<TwoPointLineSprite>(sprite, s, e, false, scaleMulti), false);
    }
    if (!rendererTemplate) return nullptr;
    engine::Node* clone = rendererTemplate->GetNode()->Instantiate(parent);
    return Keep(std::make_shared<TwoPointLineRenderer>(clone->GetComponent<engine::LineRenderer>(), s, e), false);
}

// The caller supplies the renderer, and unlike the template overload this one adds a line without
// looking for an existing one.
TwoPointLine* LineGroupManager::AddLine(engine::LineRenderer* renderer, Transform* s, Transform* e) {
    if (!renderer) return nullptr;
    return Keep(std::make_shared<TwoPointLineRenderer>(renderer, s, e), true);
}

TwoPointLine* LineGroupManager::AddLine(engine::SpriteRenderer* sprite, Transform* s, Transform* e, bool dynamic) {
    if (!sprite) return nullptr;
    return Keep(std::make_shared<TwoPointLineSprite>(sprite, s, e, dynamic, scaleMulti), true);
}

TwoPointLine* LineGroupManager::GetLine(Transform* s, Transform* e) const {
    for (auto& l : lines)
        if (l->start.Get() == s && l->end.Get() == e) return l.get();
    return nullptr;
}

// When several lines leave the same node, the one added first is returned.
TwoPointLine* LineGroupManager::GetLineByStart(Transform* s) const {
    for (auto& l : lines)
        if (l->start.Get() == s) return l.get();
    return nullptr;
}

// Looking the line up first keeps the map free of entries for pairs that have no line.
void LineGroupManager::SetShown(Transform* s, Transform* e, bool shown) {
    if (TwoPointLine* l = GetLine(s, e)) LineGroup[l] = shown;
}

// A null or unknown line matches nothing in the list and is ignored, so the result of GetLine can
// be passed on unchecked.
void LineGroupManager::RemoveLine(TwoPointLine* line) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.get() == line; });
    if (it == lines.end()) return;
    TwoPointLinePtr keep = *it;  // alive until its node is gone from the lists
    lines.erase(it);
    LineGroup.erase(line);
    if (Transform* node = keep->RendererNode()) engine::Object::Destroy(node->GetNode());
}

// One call starts a drag, and EndDragLine with the same pair in the same order ends it; each call
// appends an entry, so it is not meant to be repeated while dragging. The line follows by itself,
// as the tick redraws it.
void LineGroupManager::DrawDragLine(Transform* p1, Transform* p2) {
    if (UseSprite) {
        if (!lineOnDragSprite) return;
        lineOnDragSprite->GetNode()->SetActive(true);
        AddLine(lineOnDragSprite.Get(), p1, p2, true);
        return;
    }
    if (!lineOnDragRenderer) return;
    lineOnDragRenderer->GetNode()->SetActive(true);
    AddLine(lineOnDragRenderer.Get(), p1, p2);
    ShowLine(p1, p2);
}

void LineGroupManager::EndDragLine(Transform* p1, Transform* p2) {
    TwoPointLine* line = GetLine(p1, p2);
    if (!line) return;
    // The node has to be read before the line leaves the list, which may free it.
    Transform* node = line->RendererNode();
    LineGroup.erase(line);
    std::erase_if(lines, [&](auto& l) { return l.get() == line; });
    // Switched off instead of destroyed, because the next drag uses the same node.
    if (node) node->GetNode()->SetActive(false);
}

void LineGroupManager::OnTick() {
    for (auto& l : lines) {
        // A lookup with find adds nothing to the map, as indexing would, and a line without an
        // entry is simply not drawn.
        auto it = LineGroup.find(l.get());
        if (it != LineGroup.end() && it->second) l->RenderMe();
    }
}

void LineGroupManager::Reflect(engine::TypeBuilder<LineGroupManager>& t) {
    using L = LineGroupManager;
    // Lambdas pick one AddLine overload and turn found lines into plain booleans, so scripts name
    // a line by its two ends and are not handed a pointer that RemoveLine could invalidate.
    t.Base<engine::Component>()
        .Field("UseSprite", &L::UseSprite, "draw lines as stretched sprites instead of line renderers")
        .Field("isAllowStart_To_End", &L::isAllowStart_To_End, "kept for scripts")
        .Field("lineOnDragRenderer", &L::lineOnDragRenderer, "rubber-band line renderer of a drag")
        .Field("rendererTemplate", &L::rendererTemplate, "line renderer cloned for new lines")
        .Field("scaleMulti", &L::scaleMulti, "sprite length per unit of distance")
        .Field("lineOnDragSprite", &L::lineOnDragSprite, "rubber-band sprite of a drag")
        .Field("spriteTemplate", &L::spriteTemplate, "sprite cloned for new lines")
        .Field("start", &L::start, "kept for scripts")
        .Field("end", &L::end, "kept for scripts")
        .Method("AddLine", [](L* m, Transform* s, Transform* e) { m->AddLine(s, e); })
        .Method("HasLine", [](L* m, Transform* s, Transform* e) { return m->GetLine(s, e) != nullptr; })
        .Method("HasLineByStart", [](L* m, Transform* s) { return m->GetLineByStart(s) != nullptr; })
        .Method("ShowLine", &L::ShowLine)
        .Method("HideLine", &L::HideLine)
        .Method("RemoveLine", [](L* m, Transform* s, Transform* e) { m->RemoveLine(m->GetLine(s, e)); })
        .Method("DrawDragLine", &L::DrawDragLine)
        .Method("EndDragLine", &L::EndDragLine);
}

void LineConnectDot::Reflect(engine::TypeBuilder<LineConnectDot>& t) {
    t.Base<engine::Component>()
        .Field("thisType", &LineConnectDot::thisType, "Start 0, Free 1, End 2, Single 3, Custom 4")
        .Field("CustomType", &LineConnectDot::CustomType, "a script's own kind of dot");
}
