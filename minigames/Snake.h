#pragma once
// The snake game: a head moving on in the direction of the on-screen control ("EvtCtrMove")
// and a chain of pooled segments following it at a fixed spacing. Scripts start, pause and grow
// it through "EvtSnakeStart", "EvtSnakePause", "EvtClearBody" and "EvtAddBody".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "minigames/SnakeBody.h"

namespace engine {
class Node;
class Transform;
}  // namespace engine

class Snake : public engine::Component {
    SPROUT_OBJECT(Snake, engine::Component)
public:
    int defaultBodyCount = 5;
    engine::Ref<engine::Node> bodySource;
    float bodyDistance = 0.8f;
    engine::Ref<engine::Transform> head;
    float speed = 0.3f;
    SnakeBody headBody;
    std::vector<SnakeBody> snakeBodies;
    engine::Vector3 tempAngle;
    bool isGameRunning = false;

    void AddBody();
    void Turn(const engine::Vector3& dir);
    int BodyCount() const { return static_cast<int>(snakeBodies.size()); }
    // The segment node at `index` (0 behind the head), or null.
    engine::Transform* BodyAt(int index) const;

    static void Reflect(engine::TypeBuilder<Snake>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTick() override;

private:
    float Spacing() const;
    void Follow(SnakeBody& a, const SnakeBody& b) const;
    bool warnedSpacing_ = false;
    bool warnedSpeed_ = false;
};
