#pragma once
// The lines a LineGroupManager keeps: a line renderer or a sprite drawn between a start node and
// an end node (or, for a dynamic sprite line, the pointer).
#include <memory>

#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Component;
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class TwoPointLine {
public:
    TwoPointLine(engine::Transform* start, engine::Transform* end) : start(start), end(end) {}
    virtual ~TwoPointLine() = default;
    virtual void RenderMe() = 0;
    // The node that draws the line.
    virtual engine::Transform* RendererNode() const = 0;

    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
};

class TwoPointLineRenderer : public TwoPointLine {
public:
    TwoPointLineRenderer(engine::LineRenderer* renderer, engine::Transform* start, engine::Transform* end);
    // Positions 0 and 1 at the world positions of start and end.
    void RenderMe() override;
    engine::Transform* RendererNode() const override;
    engine::Ref<engine::LineRenderer> renderer;
};

class TwoPointLineSprite : public TwoPointLine {
public:
    TwoPointLineSprite(engine::SpriteRenderer* sprite, engine::Transform* start, engine::Transform* end, bool dynamic,
                       float scaleMulti);
    // At the start; scaled to (0.25, |distance| * scaleMulti, 1) toward the far end (the end node,
    // or the pointer for a dynamic line), its up axis along start - far end.
    void RenderMe() override;
    engine::Transform* RendererNode() const override;
    engine::Ref<engine::SpriteRenderer> sprite;
    bool dynamic = false;
    float scaleMulti = 1.8f;
    engine::Ref<engine::Component> camera;
};

using TwoPointLinePtr = std::shared_ptr<TwoPointLine>;
