/*
 * Moves a head steadily along its facing direction and drags a chain of pooled segments behind it.
 * Creation wraps the first child as the head, which must exist before the start step appends
 * segments behind it. Bus events, registered while the component is enabled, turn the head, add
 * segments and switch isGameRunning, which gates the tick. Each tick pulls the segments along
 * first and moves the head last.
 */
#include "minigames/Snake.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/SceneResMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"
#include "services/ObjectPoolManager.h"

using engine::Transform;
using engine::Vector3;

void Snake::OnCreate() {
    Transform* own = GetNode()->GetTransform();
    head = own->GetChild(0);
    // The head gets sorting order 100 and segment n gets 99 - n, so the order falls steadily
    // toward the tail.
    headBody = SnakeBody(head.Get(), bodyDistance, 100);
}

void Snake::OnStart() {
    // A negative count is only reported; the loop below then runs zero times and the snake is a
    // bare head.
    if (defaultBodyCount < 0) engine::Log::Error("Snake: defaultBodyCount " + std::to_string(defaultBodyCount) + " is negative");
    for (int i = 0; i < defaultBodyCount; ++i) AddBody();
}

// Maps a NaN, infinite, zero or negative bodyDistance to 0, so the placing and following code can
// use the result without checks of its own.
float Snake::Spacing() const { return std::isfinite(bodyDistance) && bodyDistance > 0 ? bodyDistance : 0.f; }

void Snake::OnEnable() {
    engine::Ref<Snake> self(this);
    // The owner key of every registration below. OnDisable passes the same object to UnRegAll, so
    // one call removes them all.
    const engine::Value me(static_cast<engine::Object*>(this));
    auto on = [&](const char* name, auto fn) {
        EventMgr::Instance()->Reg(name, EventHandlerDelegate([self, fn](EvtParam& p) {
            if (Snake* s = self.Get()) fn(*s, p);
        }), me);
    };
    on("EvtCtrMove", [](Snake& s, EvtParam& p) {
        // An event whose data is not a Vector3 is ignored and the head keeps its direction.
        if (const Vector3* d = p.data.Get<Vector3>()) s.Turn(*d);
    });
    on("EvtAddBody", [](Snake& s, EvtParam&) { s.AddBody(); });
    on("EvtClearBody", [](Snake& s, EvtParam&) { s.isGameRunning = false; });
    on("EvtSnakeStart", [](Snake& s, EvtParam&) { s.isGameRunning = true; });
    on("EvtSnakePause", [](Snake& s, EvtParam&) { s.isGameRunning = false; });
}

void Snake::OnDisable() {
    if (auto* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(static_cast<engine::Object*>(this)));
}

void Snake::OnDestroy() {
    isGameRunning = false;
    OnDisable();
    if (ObjectPoolManager* pools = ObjectPoolManager::Peek()) pools->ClearAll();
}

Transform* Snake::BodyAt(int index) const {
    return index >= 0 && index < BodyCount() ? snakeBodies[static_cast<size_t>(index)].transform.Get() : nullptr;
}

void Snake::AddBody() {
    if (!bodySource) {
        engine::Log::Error("Snake: no bodySource to make a segment from");
        return;
    }
    const int n = BodyCount();
    // This reference may point into snakeBodies, so it must not be used after the push_back below,
    // which can move the elements.
    const SnakeBody& front = n == 0 ? headBody : snakeBodies.back();
    Transform* own = GetNode()->GetTransform();
    engine::Node* seg = ObjectPoolManager::Instance()->Spawn(bodySource.Get(), own);
    if (!seg) return;
    if (engine::Node* icon = seg->Find("icon")) {
        auto* res = GetNode()->GetComponent<SceneResMgr>();
        auto* sr = icon->GetComponent<engine::SpriteRenderer>();
        if (res && sr && !res->sprList.empty()) {
            // Pictures repeat every five segments: segment 7 takes entry 2. If the list has fewer
            // than five entries, a segment whose index falls past its end keeps the picture it
            // came with.
            const size_t k = static_cast<size_t>(n % 5);
            if (k < res->sprList.size()) sr->SetSprite(res->sprList[k].Get());
        }
    }
    SnakeBody body(seg->GetTransform(), bodyDistance, 99 - n);
    // The new segment starts one spacing from the last one, along the snake node's up direction,
    // which is behind a head that faces down.
    body.SetPos(front.Position() + own->Up() * Spacing());
    if (Transform* ft = front.transform.Get()) seg->GetTransform()->SetLocalEulerAngles(ft->GetLocalEulerAngles());
    snakeBodies.push_back(std::move(body));
}

void Snake::Turn(const Vector3& d) {
    // A control at rest (or no number) gives no direction: the head keeps its own.
    if (!(std::isfinite(d.x) && std::isfinite(d.y)) || (d.x == 0 && d.y == 0)) return;
    // The angle is measured from straight down because Forward() is the opposite of the picture's
    // up. A control of (0, -1) therefore gives 0 and (0, 1) gives half a turn.
    const float angle = engine::Vector2::SignedAngle(engine::Vector2(0, -1), engine::Vector2(d.x, d.y));
    tempAngle = Vector3(0, 0, angle);
    headBody.SetRotation(tempAngle);
}

// Pulls a toward b only when the gap exceeds the spacing, and never pushes it away. With spacing
// 0.8 and a gap of 1.0, the offset is scaled by 0.8, so a ends 0.8 from b on the same line.
void Snake::Follow(SnakeBody& a, const SnakeBody& b) const {
    const Vector3 pa = a.Position(), pb = b.Position();
    const Vector3 d = pa - pb;
    const float dist = d.Magnitude();
    const float spacing = Spacing();
    if (dist > spacing && dist > 0) a.SetPos(pb + d * (spacing / dist));
}

void Snake::OnTick() {
    if (!isGameRunning) return;
    // The comparison also holds for NaN, which equals nothing. The flag keeps the message from
    // repeating every tick.
    if (Spacing() != bodyDistance && !warnedSpacing_) {
        warnedSpacing_ = true;
        engine::Log::Error("Snake: bodyDistance must be a positive number; segments close up on the head");
    }
    const int count = BodyCount();
    // Runs from the tail forward so that each segment follows the place its leader had before this
    // tick. With three segments, 2 follows 1, then 1 follows 0, and the block below lets 0 follow
    // the head. The signed index makes the loop empty for zero or one segment.
    for (int i = count - 2; i >= 0; --i) {
        SnakeBody& next = snakeBodies[static_cast<size_t>(i + 1)];
        SnakeBody& cur = snakeBodies[static_cast<size_t>(i)];
        if (Transform* t = cur.transform.Get()) next.SetRotation(t->GetLocalEulerAngles());
        Follow(next, cur);
    }
    if (count > 0) {
        if (Transform* h = headBody.transform.Get()) snakeBodies[0].SetRotation(h->GetLocalEulerAngles());
        Follow(snakeBodies[0], headBody);
    }
    Transform* h = headBody.transform.Get();
    if (!h) return;
    // A bad speed stops only the head; the segments above have already closed up for this tick.
    if (!std::isfinite(speed) || speed < 0) {
        if (!warnedSpeed_) {
            warnedSpeed_ = true;
            engine::Log::Error("Snake: speed must be a number of at least 0; the head stays");
        }
        return;
    }
    Vector3 f = headBody.Forward();
    const float m = f.Magnitude();
    // Dividing by the length keeps the pace independent of the vector's scale. A speed of 0.3
    // means 3 units per second, or 0.06 units in a 0.02 s tick.
    if (m > 0) h->SetPosition(h->GetPosition() + f * (engine::Time::deltaTime() * 10.f * speed / m));
}

void Snake::Reflect(engine::TypeBuilder<Snake>& t) {
    using S = Snake;
    t.Base<engine::Component>()
        .Field("defaultBodyCount", &S::defaultBodyCount, "segments made when the game starts")
        .Field("bodySource", &S::bodySource, "segment template (pooled)")
        .Field("bodyDistance", &S::bodyDistance, "spacing of segments, world units")
        .Field("head", &S::head, "the head node (first child)")
        .Field("speed", &S::speed, "the head moves 10 x speed units per second")
        .Field("tempAngle", &S::tempAngle, "last head angle", false)
        .Field("isGameRunning", &S::isGameRunning, "the snake moves")
        .Method("AddBody", &S::AddBody)
        .Method("Turn", &S::Turn)
        .Method("BodyCount", &S::BodyCount)
        .Method("BodyAt", &S::BodyAt);
}
