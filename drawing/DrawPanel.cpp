/*
 * Lets the user trace a figure way by way and plays a flight along it at the end. ActiveDraw
 * stores the callbacks and opens way 0; OnTick then passes each frame's input to FollowTouches or
 * FollowMouse, which advance CurPonitId when the pointer comes close to the next point. A
 * completed way goes through FinishWay to the next one, a broken one through AbandonWay back to
 * its start, and after the last way ActiveWay calls StartWinFly. CurWay, CurWayId, CurPonitId and
 * MouseDownFingerId are shared by these steps and must change together.
 */
#include "drawing/DrawPanel.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "interaction/MultiTouchManager.h"
#include "drawing/DrawPanelTip.h"

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// 180 / π, since atan2 gives radians and the Euler angles here are in degrees.
constexpr float kPanelRadToDeg = 57.29577951308232f;

Transform* PanelChild(const engine::Component* c, const char* name) {
    return c->GetNode()->GetTransform()->Find(name);
}

}  // namespace

void DrawPanel::OnStart() { Init(); }

// Runs once, from whichever comes first: OnStart, ActiveDraw or one of the way queries. References
// that are already set are kept, and only empty ones are looked up by child name.
void DrawPanel::Init() {
    if (Inited) return;
    Inited = true;
    if (!Ways) Ways = PanelChild(this, "Ways");
    if (!Tip) Tip = PanelChild(this, "Tip");
    if (!DrawImg) DrawImg = PanelChild(this, "DrawImg");
    // Taken once. Ways added afterwards are seen by the GetWayPoint queries, which read the live
    // child count, but not by ActiveWay or the win flight.
    WaysCount = Ways ? Ways->GetChildCount() : 0;
    if (WaysCount == 0) engine::Log::Error("DrawPanel on '" + GetNode()->GetName() + "': no ways to trace (child \"Ways\" is missing or empty)");
}

// Null when the resolved object is not a Camera; CheckPointRange then treats the point as not
// reached.
engine::Camera* DrawPanel::GetCamera() { return dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(TargetCamera)); }

void DrawPanel::ActiveDraw(Transform* winFly, Callback win, ActionEx step, Callback fail, Callback preWin, float flyTime) {
    Init();
    WinFly = winFly;
    WinCallBack = std::move(win);
    StepCallBack = std::move(step);
    FailCallBack = std::move(fail);
    PreWinCallBack = std::move(preWin);
    DrawActived = true;
    MouseDownFingerId = -1;
    // The callbacks and DrawActived must be set before this call: with no ways it goes straight to
    // StartWinFly, which switches DrawActived off and may call WinCallBack at once.
    ActiveWay(0);
    FlyTime = flyTime;
}

void DrawPanel::ActiveWay(int wid) {
    // An id past the last way means that the figure is complete. CurWay and CurPonitId are left as
    // they were in that case.
    if (wid >= WaysCount) {
        StartWinFly();
        return;
    }
    CurWayId = wid;
    CurPonitId = 0;
    CurWay = Ways ? Ways->GetChild(wid) : nullptr;
    ShowTip(true);
}

int DrawPanel::CurWayPointCount() const { return CurWay ? CurWay->GetChildCount() : 0; }

void DrawPanel::StartWinFly() {
    // Stops OnTick from reading input while the flight runs.
    DrawActived = false;
    Transform* fly = WinFly.Get();
    // Without a node to fly, WinCallBack comes at once and PreWinCallBack is not called.
    if (!fly) {
        if (WinCallBack) WinCallBack();
        return;
    }
    if (PreWinCallBack) PreWinCallBack();
    // Read when the fly starts, so a change made by a script before the win counts.
    const float legTime = FlyTime;
    engine::Sequence seq = engine::Tweens::NewSequence();
    // The approach to the first point takes a fixed second, and each point after that one leg of
    // legTime, the first point included. Two ways of three points at 0.2 s take 1 + 6 * 0.2 = 2.2
    // s.
    if (Transform* first = GetWayPoint(0, 0)) seq.Append(engine::TransformTweens::Move(fly, first->GetPosition(), 1.0f));
    for (int w = 0; w < WaysCount; ++w) {
        Transform* way = Ways ? Ways->GetChild(w) : nullptr;
        for (int p = 0; way && p < way->GetChildCount(); ++p)
            seq.Append(engine::TransformTweens::Move(fly, way->GetChild(p)->GetPosition(), legTime));
    }
    // The callback runs after the flight, when the panel may be gone, so it goes through a Ref and
    // checks it instead of capturing this.
    engine::Ref<DrawPanel> self(this);
    seq.AppendCallback(engine::Delegate<>([self] {
        if (DrawPanel* p = self.Get(); p && p->WinCallBack) p->WinCallBack();
    }));
}

void DrawPanel::ShowTip(bool show) {
    Transform* tip = Tip.Get();
    if (!tip) return;
    if (!show) {
        tip->GetNode()->SetActive(false);
        return;
    }
    Transform* way = CurWay.Get();
    // A way without points has no place for the tip, so the tip is left as it is.
    if (!way || way->GetChildCount() == 0) return;
    tip->GetNode()->SetActive(true);
    Vector3 first = way->GetChild(0)->GetPosition();
    if (way->GetChildCount() > 1) {
        // A direction of (0, -1) gives atan2(0, 1) = 0 degrees and (1, 0) gives atan2(1, 0) = 90.
        // If both points share a position there is no direction, and the tip keeps its rotation.
        Vector3 d = way->GetChild(1)->GetPosition() - first;
        // The tip's downward axis points from the first point toward the second.
        if (d.x != 0 || d.y != 0) tip->SetEulerAngles(Vector3(0, 0, std::atan2(d.x, -d.y) * kPanelRadToDeg));
    }
    tip->SetPosition(first);
    DrawPanelTip::PlayArrow(tip);
    engine::Ref<DrawPanel> self(this);
    engine::Ref<Transform> tipRef(tip);
    // The tip hides itself after two seconds. Panel and tip may both be destroyed by then, hence
    // the two Refs.
    RunEnv::DelayCall(2.0f, engine::Delegate<>([self, tipRef] {
        if (self.Get() && tipRef.Get()) tipRef->GetNode()->SetActive(false);
    }));
}

// An unknown way returns null quietly, while a missing point in an existing way is also logged as
// an error.
Transform* DrawPanel::GetWayPoint(int wid, int pid) {
    Init();  // queries may come before the panel first ran
    Transform* ways = Ways.Get();
    if (!ways || wid < 0 || wid >= ways->GetChildCount()) return nullptr;
    Transform* way = ways->GetChild(wid);
    if (pid < 0 || pid >= way->GetChildCount()) {
        engine::Log::Error("DrawPanel.GetWayPoint: way " + std::to_string(wid) + " has no point " + std::to_string(pid));
        return nullptr;
    }
    return way->GetChild(pid);
}

int DrawPanel::GetWayPointCount(int wid) {
    Init();  // queries may come before the panel first ran
    Transform* ways = Ways.Get();
    if (!ways || wid < 0 || wid >= ways->GetChildCount()) return 0;
    return ways->GetChild(wid)->GetChildCount();
}

// Null for an unknown way and for a way without points; unlike GetWayPoint it logs neither.
Transform* DrawPanel::GetWayPointEnd(int wid) {
    Init();  // queries may come before the panel first ran
    Transform* ways = Ways.Get();
    if (!ways || wid < 0 || wid >= ways->GetChildCount()) return nullptr;
    Transform* way = ways->GetChild(wid);
    return way->GetChildCount() > 0 ? way->GetChild(way->GetChildCount() - 1) : nullptr;
}

// Shows the mark for a reached point. In dot mode each point holds its own image as child 0; in
// bar mode one image under the way's first point is stretched to the point just reached. An
// existing image is switched on again rather than cloned, so retracing a way adds no nodes.
void DrawPanel::CreateDrawImage(Transform* parent) {
    if (!parent) return;
    if (!IsDrawLine) {
        // Whatever stands as child 0 of a point is taken for its image, so way points should have
        // no other children.
        if (parent->GetChildCount() > 0) {
            parent->GetChild(0)->GetNode()->SetActive(true);
        } else if (Transform* tpl = DrawImg.Get()) {
            engine::Node* clone = tpl->GetNode()->Instantiate(parent);
            clone->SetActive(true);
            clone->GetTransform()->SetLocalPosition(Vector3(0, 0, 0));
        }
        return;
    }
    Transform* way = CurWay.Get();
    // Tracing reaches the first point first, so the clone lands under it and later calls find it
    // there as child 0. Without a usable current way, parent takes its place.
    Transform* first = way && way->GetChildCount() > 0 ? way->GetChild(0) : parent;
    Transform* image = nullptr;
    if (first->GetChildCount() > 0) {
        image = first->GetChild(0);
        image->GetNode()->SetActive(true);
    } else if (Transform* tpl = DrawImg.Get()) {
        engine::Node* clone = tpl->GetNode()->Instantiate(parent);
        clone->SetActive(true);
        image = clone->GetTransform();
        image->SetLocalPosition(IsUiCanvas ? Vector3(-20, 0, 0) : Vector3(0, 0, 0));
    }
    if (!image) return;
    // At the first point the bar would have no length, so it stays hidden until a second point is
    // reached.
    image->GetNode()->SetActive(parent != first);
    Vector3 a = first->GetPosition(), b = parent->GetPosition();
    Vector2 d(b.x - a.x, b.y - a.y);
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    // For an offset of (30, 40) the distance is 50 and the angle about 53.13 degrees. At distance
    // 0 there is no direction and the rotation stays.
    if (dist > 0) image->SetEulerAngles(Vector3(0, 0, std::atan2(d.y, d.x) * kPanelRadToDeg));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(image)) {
        // A UI bar is 20 longer than the distance, so 50 gives a width of 70; the sprite bar below
        // gets exactly the distance. Both keep their height.
        rect->SetSizeDelta(Vector2(dist + 20, rect->GetSizeDelta().y));
    } else if (auto* sprite = image->GetNode()->GetComponent<engine::SpriteRenderer>()) {
        sprite->drawMode = engine::SpriteDrawMode::Sliced;
        sprite->SetSize(Vector2(dist, sprite->GetSize().y));
    }
}

// Hides the image instead of destroying it, so that CreateDrawImage can show it again on the next
// try.
void DrawPanel::ClearDrawImage(Transform* parent) {
    if (parent && parent->GetChildCount() > 0) parent->GetChild(0)->GetNode()->SetActive(false);
}

// Works for both modes: in bar mode the points after the first normally have no image and are
// passed over.
void DrawPanel::ClearPathAllDrawImage(Transform* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->GetChildCount(); ++i) ClearDrawImage(parent->GetChild(i));
}

// Compares in screen pixels, ignoring depth, and strictly: a pointer 3 and 4 pixels off is at
// distance 5, which is within range 6 but not within range 5. opos receives the point's screen
// position even when it is out of range, and is left untouched when trans or the camera is
// missing.
bool DrawPanel::CheckPointRange(Transform* trans, const Vector3& pos, float range, Vector3& opos) {
    if (!trans) return false;
    // Points on an overlay canvas already stand in screen pixels.
    engine::Canvas* canvas = trans->GetNode()->GetComponentInParent<engine::Canvas>();
    if (canvas && canvas->DrawsAsOverlay()) {
        engine::Vector2 s = engine::RectTransformUtility::WorldToScreenPoint(nullptr, trans->GetPosition());
        opos = Vector3(s.x, s.y, 0);
    } else {
        engine::Camera* cam = GetCamera();
        if (!cam) return false;
        opos = cam->WorldToScreenPoint(trans->GetPosition());
    }
    const float dx = opos.x - pos.x, dy = opos.y - pos.y;
    return std::sqrt(dx * dx + dy * dy) < range;
}

// Starts the same way again: its images are hidden, CurPonitId returns to 0 and the tip reappears,
// while the marks of earlier ways stay. FailCallBack comes last, so that a callback which opens
// another way is not overridden by the restart.
void DrawPanel::AbandonWay() {
    ClearPathAllDrawImage(CurWay.Get());
    ActiveWay(CurWayId);
    if (FailCallBack) FailCallBack();
}

// The next way is already active when StepCallBack runs. After the last way StartWinFly has run by
// then, so without a WinFly node WinCallBack comes before this step's callback.
void DrawPanel::FinishWay() {
    ++CurWayId;
    ActiveWay(CurWayId);
    if (StepCallBack) StepCallBack(engine::Value(CurPonitId));
}

void DrawPanel::OnTick() {
    if (!DrawActived || !CurWay) return;
    // Input stops at a way without points, and the error is logged once per panel rather than on
    // each frame. FollowMouse also relies on this check, as it takes child 0 without testing the
    // count.
    if (CurWayPointCount() == 0) {
        if (!warnedEmpty_) engine::Log::Error("DrawPanel on '" + GetNode()->GetName() + "': way " + std::to_string(CurWayId) + " has no points");
        warnedEmpty_ = true;
        return;
    }
    if (MultiTouchManager::IsTouchPlatform())
        FollowTouches();
    else
        FollowMouse();
}

// Traces with fingers. MouseDownFingerId is -1 while no stroke runs; otherwise it only marks a
// running stroke, since its value is not compared with the touches and another finger can reach
// the next point too. Unlike with the mouse, the way is finished on reaching its last point, not
// on release.
void DrawPanel::FollowTouches() {
    const int touches = engine::Input::TouchCount();
    Vector3 screen;
    for (int i = 0; i < touches && DrawActived && CurWay; ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        // A finger that is lifting reaches nothing: otherwise the lift that finishes a way could
        // reach the next way's first point and then count as that way's failed lift.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        Vector3 pos(t.position.x, t.position.y, 0);
        const int count = CurWayPointCount();
        if (MouseDownFingerId == -1) {
            CurPonitId = 0;
            // The first point is tested with its own range, CheckRangeInit; the points after it
            // use CheckRange.
            if (count > 0 && CheckPointRange(CurWay->GetChild(0), pos, CheckRangeInit, screen)) {
                CurPonitId = 1;
                MouseDownFingerId = static_cast<int>(t.fingerId);
                CreateDrawImage(CurWay->GetChild(0));
            }
        } else if (CurPonitId >= 0 && CurPonitId < count &&
                   CheckPointRange(CurWay->GetChild(CurPonitId), pos, CheckRange, screen)) {
            CreateDrawImage(CurWay->GetChild(CurPonitId));
            ++CurPonitId;
            // In a way of three points CurPonitId goes 1, 2, 3, and at 3 the way is complete.
            if (CurPonitId >= count) {
                FinishWay();
                // The other touches of this frame are not judged against the next way.
                break;
            }
        }
    }
    // The stroke ends only when no touch is left on the screen, so lifting one of two fingers does
    // not break it.
    if (touches == 0 && MouseDownFingerId != -1) {
        // After FinishWay the marker is still set while CurPonitId is 0 for the new way, so a held
        // finger may go straight on into it. Lifting before its first point is reached is
        // therefore not a failure.
        if (CurPonitId >= 1 && DrawActived) AbandonWay();
        MouseDownFingerId = -1;
    }
}

// Traces with the left button, where MouseDownFingerId is 1 during a stroke and any other value
// means none. A way is judged on release, so the button can stay down after the last point.
void DrawPanel::FollowMouse() {
    Vector3 pos = engine::Input::MousePosition();
    pos.z = 0;
    Vector3 screen;
    const int count = CurWayPointCount();
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press that misses the first point also resets the progress, but starts no stroke, so
        // holding and releasing then do nothing.
        CurPonitId = 0;
        if (CheckPointRange(CurWay->GetChild(0), pos, CheckRangeInit, screen)) {
            MouseDownFingerId = 1;
            CreateDrawImage(CurWay->GetChild(0));
            CurPonitId = 1;
        }
    } else if (engine::Input::GetMouseButton(0) && MouseDownFingerId == 1) {
        // At most one point is reached per frame, and only the next in order. The bound matters
        // while the button is still held after the last point, when CurPonitId equals count.
        if (CurPonitId >= 0 && CurPonitId < count && CheckPointRange(CurWay->GetChild(CurPonitId), pos, CheckRange, screen)) {
            CreateDrawImage(CurWay->GetChild(CurPonitId));
            ++CurPonitId;
        }
    }
    if (engine::Input::GetMouseButtonUp(0) && MouseDownFingerId == 1) {
        // With three points, a release at CurPonitId 2 abandons the way and one at 3 finishes it.
        // count was read before this and still belongs to the way just traced.
        if (CurPonitId < count)
            AbandonWay();
        else
            FinishWay();
        // Set after the callbacks above. If one of them called ActiveDraw, its -1 becomes 0 here,
        // which also means no stroke for the mouse.
        MouseDownFingerId = 0;
    }
}

// The entries ending in false hold state that the panel fills in while running, through Init,
// ActiveDraw, ActiveWay and the input steps. WinFly and FlyTime lack that mark although ActiveDraw
// overwrites them, so values set beforehand last only until that call.
void DrawPanel::Reflect(engine::TypeBuilder<DrawPanel>& t) {
    t.Base<engine::Component>()
        .Field("TargetCamera", &DrawPanel::TargetCamera, "camera that maps way points to the screen (else the scene or main camera)")
        .Field("CheckRangeInit", &DrawPanel::CheckRangeInit, "screen pixels around a way's first point that start a stroke")
        .Field("CheckRange", &DrawPanel::CheckRange, "screen pixels around the next point that reach it")
        .Field("IsUiCanvas", &DrawPanel::IsUiCanvas, "draw images are UI rectangles")
        .Field("Tip", &DrawPanel::Tip, "start arrow (child \"Tip\" when unset)")
        .Field("IsDrawLine", &DrawPanel::IsDrawLine, "one stretched bar per way instead of a dot per point")
        .Field("WinFly", &DrawPanel::WinFly, "node that flies along the figure on win")
        .Field("WinCallBack", &DrawPanel::WinCallBack, "", false)
        .Field("FailCallBack", &DrawPanel::FailCallBack, "", false)
        .Field("StepCallBack", &DrawPanel::StepCallBack, "", false)
        .Field("PreWinCallBack", &DrawPanel::PreWinCallBack, "", false)
        .Field("DrawImg", &DrawPanel::DrawImg, "draw image template (child \"DrawImg\" when unset)")
        .Field("Ways", &DrawPanel::Ways, "root of the ways (child \"Ways\" when unset)")
        .Field("WaysCount", &DrawPanel::WaysCount, "number of ways, set by Init", false)
        .Field("CurWay", &DrawPanel::CurWay, "the way being traced", false)
        .Field("CurWayId", &DrawPanel::CurWayId, "index of the current way", false)
        .Field("CurPonitId", &DrawPanel::CurPonitId, "index of the next point to reach", false)
        .Field("MouseDownFingerId", &DrawPanel::MouseDownFingerId, "stroke marker", false)
        .Field("FlyTime", &DrawPanel::FlyTime, "seconds per leg of the win fly")
        .Field("DrawActived", &DrawPanel::DrawActived, "the panel reacts to input", false)
        .Field("Inited", &DrawPanel::Inited, "Init has run", false)
        .Method("Init", &DrawPanel::Init)
        .Method("SetDrawLineMode", &DrawPanel::SetDrawLineMode)
        .Method("ActiveWay", &DrawPanel::ActiveWay)
        .Method("StartWinFly", &DrawPanel::StartWinFly)
        .Method("ShowTip", &DrawPanel::ShowTip)
        .Method("GetWayPoint", &DrawPanel::GetWayPoint)
        .Method("GetWayPointCount", &DrawPanel::GetWayPointCount)
        .Method("GetWayPointEnd", &DrawPanel::GetWayPointEnd)
        .Method("CreateDrawImage", &DrawPanel::CreateDrawImage)
        .Method("ClearDrawImage", &DrawPanel::ClearDrawImage)
        .Method("ClearPathAllDrawImage", &DrawPanel::ClearPathAllDrawImage);
}
