/*
 * Turns a horizontal drag into a page change. OnStart works out the left limit, OnTick moves the
 * content with the pointer and on release hands the signed distance to CheckPos, which picks a
 * page for GotoPage. GotoPage sets m_target and m_moving, and OnFixedTick glides the content until
 * it arrives. Content positions are page positions negated: the strip moves left by as much as the
 * page lies to the right.
 */
#include "levels/ChangePage.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine//core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"

void ChangePage::OnStart() {
    if (Bgs.empty() || !content.Get()) {
        engine::Log::Error("ChangePage 脚本上的 BGs 不能为 0 ！！！");
        return;  // nothing to page through
    }
    ready_ = true;
    // With the last page at x 2000 the limit is -2000, the content position that brings that page
    // to the origin.
    if (auto* last = Bgs.back().Get()) m_xMin = -last->GetAnchoredPosition().x;
    PageNode.clear();
    for (size_t i = 0; i + 1 < Bgs.size(); ++i) {
        auto* a = Bgs[i].Get();
        auto* b = Bgs[i + 1].Get();
        // Pages at 0 and 1000 give the midpoint 500. A pair is left out when its left page is
        // inactive.
        if (a && b && a->GetNode()->GetActiveSelf())
            PageNode.push_back((a->GetAnchoredPosition().x + b->GetAnchoredPosition().x) / 2);
    }
}

void ChangePage::OnTick() {
    if (!ready_) return;
    engine::RectTransform* c = content.Get();
    if (!c) return;
    float x = engine::Input::MousePosition().x;
    if (engine::Input::GetMouseButtonDown(0)) {
        pressed_ = true;
        m_org = x;
        m_startPos = c->GetAnchoredPosition();
        // Ends a running glide, which would otherwise pull the content away from the pointer on
        // physics steps.
        m_moving = false;
        return;
    }
    // A button already held before its press was seen here is ignored, since no start position was
    // recorded for it.
    if (!pressed_) return;
    if (engine::Input::GetMouseButton(0)) {
        m_current = x;
        // Measured from the press, not from the last frame, so clamping adds up no error. With the
        // limit -2000 and a start at -1900, a drag of -300 gives -2200 and is held at -2000.
        float nx = m_startPos.x + (x - m_org);
        if (nx > 0) c->SetAnchoredPosition(engine::Vector2(0, 0));
        else if (nx < m_xMin) c->SetAnchoredPosition(engine::Vector2(m_xMin, 0));
        else c->SetAnchoredPosition(engine::Vector2(nx, m_startPos.y));
        return;
    }
    pressed_ = false;
    CheckPos(x - m_org);
}

void ChangePage::CheckPos(float step) {
    int index = currentPageIndex;
    float width = static_cast<float>(engine::Platform::Get().ScreenWidth());
    // At a width of 1080 and a fraction of 0.1 the swipe must exceed 108. Otherwise the index
    // stays and GotoPage glides back to the current page.
    if (std::fabs(step) > OptionLenPct * width) {
        // The fixed 10 matters when the fraction is tiny: at width 800 and 0.01 a step of 9 passes
        // the test above but changes no page.
        if (step > 10) --index;
        else if (step < -10) ++index;
        // Clamped to the pages that exist: the last page is reachable, nothing lies beyond it.
        int last = static_cast<int>(Bgs.size()) - 1;
        if (index > last) index = last;
        if (index < 0) index = 0;
    }
    GotoPage(index, false);
}

void ChangePage::GotoPage(int index, bool direct) {
    // A bad index or an unset page returns before anything is stored, so the current page and
    // target stay as they were.
    if (index < 0 || static_cast<size_t>(index) >= Bgs.size() || !Bgs[static_cast<size_t>(index)].Get()) {
        engine::Log::Error("ChangePage: no page " + std::to_string(index) + " of " + std::to_string(Bgs.size()));
        return;
    }
    currentPageIndex = index;
    m_target = Bgs[static_cast<size_t>(index)]->GetAnchoredPosition() * -1.f;
    if (direct) {
        if (auto* c = content.Get()) c->SetAnchoredPosition(m_target);
        m_moving = false;
    } else {
        m_moving = true;
    }
}

void ChangePage::OnFixedTick() {
    if (!m_moving) return;
    engine::RectTransform* c = content.Get();
    if (!c) return;
    engine::Vector2 p = c->GetAnchoredPosition();
    // Covers a share of the remaining way per step: at 0.02 s k is 0.2, so 100 units left become
    // 80, then 64. The cap at 1 keeps a long step from overshooting.
    float k = std::min(1.f, 10 * engine::Time::fixedDeltaTime());
    engine::Vector2 next = p + (m_target - p) * k;
    // Easing alone only comes nearer and nearer, so the last half unit is snapped to end the
    // glide.
    if ((m_target - next).Magnitude() < 0.5f) {
        next = m_target;
        m_moving = false;
    }
    c->SetAnchoredPosition(next);
}

void ChangePage::Reflect(engine::TypeBuilder<ChangePage>& t) {
    t.Base<engine::Component>()
        .Field("content", &ChangePage::content, "Rectangle moved by the swipe")
        .Field("Bgs", &ChangePage::Bgs, "The pages, in order")
        .Field("OptionLenPct", &ChangePage::OptionLenPct, "Fraction of the screen width a swipe must exceed")
        .Field("PageNode", &ChangePage::PageNode, "Midpoints between neighbouring pages", false)
        .Field("currentPageIndex", &ChangePage::currentPageIndex, "The current page")
        .Field("m_xMin", &ChangePage::m_xMin, "Leftmost content position", false)
        .Field("m_startPos", &ChangePage::m_startPos, "Content position at the press", false)
        .Field("m_org", &ChangePage::m_org, "Pointer x at the press", false)
        .Field("m_current", &ChangePage::m_current, "Pointer x now", false)
        .Field("m_moving", &ChangePage::m_moving, "Whether the content glides", false)
        .Field("m_target", &ChangePage::m_target, "Where it glides to", false)
        .Method("GotoPage", &ChangePage::GotoPage)
        .Method("CheckPos", &ChangePage::CheckPos);
}
