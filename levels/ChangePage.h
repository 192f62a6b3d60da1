#pragma once
// Horizontal swipe paging of a strip of pages: while the primary pointer is held the content
// follows it (clamped between the first and the last page); on release a swipe longer than
// `OptionLenPct` of the screen width goes one page back (to the right) or forward (to the
// left), a shorter one returns to the current page, and the content glides there on physics
// steps. A new press stops the glide. Without pages the component logs an error and idles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class ChangePage : public engine::Component {
    SPROUT_OBJECT(ChangePage, engine::Component)
public:
    engine::Ref<engine::RectTransform> content;
    std::vector<engine::Ref<engine::RectTransform>> Bgs;
    float OptionLenPct = 0.1f;
    std::vector<float> PageNode;
    int currentPageIndex = 0;
    float m_xMin = 0;
    engine::Vector2 m_startPos;
    float m_org = 0, m_current = 0;
    bool m_moving = false;
    engine::Vector2 m_target;

    void GotoPage(int index, bool direct);
    void CheckPos(float step);

    static void Reflect(engine::TypeBuilder<ChangePage>& t);

protected:
    void OnStart() override;
    void OnTick() override;
    void OnFixedTick() override;

private:
    bool ready_ = false;
    bool pressed_ = false;
};
