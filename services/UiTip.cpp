/*
 * Sizes a toast to its text and plays its whole life as one tween sequence. SetHintContent fills
 * the label, works out the display time, hides the node and builds the sequence; when that
 * completes, the node is destroyed and the caller's callback runs. Destroying the node earlier
 * kills the sequence, and the callback is then not called from here.
 */
#include "services/UiTip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/NodeText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Vector2;

namespace {

// Characters, not bytes: a Chinese character counts once.
size_t TipCharacters(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. A Latin letter followed by
    // a Chinese character takes 1 + 3 bytes and counts as 2.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TipNumber(float v) {
    // to_string writes six decimals: "2.500000" becomes "2.5", and "3.000000" becomes "3" once the
    // bare point is dropped too.
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

float UiTip::DisplayTime(const std::string& content, float time) {
    if (time != 0) return time;
    // 25 characters give 2.5 s; 4 characters would give 0.4 s and are raised to 1 s.
    return std::max(1.f, 0.1f * static_cast<float>(TipCharacters(content)));
}

void UiTip::SetHintContent(const std::string& content, float time, engine::Delegate<> completeCallback) {
    engine::Node* node = GetNode();
    onCompleteCallback = std::move(completeCallback);
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (rect) rect->SetAnchoredPosition(Vector2{0, 0});
    if (engine::Transform* txt = GetTransform()->Find("Txt")) {
        engine::Node* txtNode = txt->GetNode();
        engine::NodeText::Set(txtNode, content);
        if (auto* label = txtNode->GetComponent<engine::Text>(); label && rect)
            rect->SetSizeDelta(Vector2{label->PreferredWidth() + 100, label->PreferredHeight() + 60});
    }
    showTime = DisplayTime(content, time);
    engine::Log::Info("Show Time>> " + TipNumber(showTime));

    auto* group = node->GetComponent<engine::CanvasGroup>();
    if (!group) group = node->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    engine::Transform* tr = GetTransform();
    // Read before the scale is set to zero, as it is the target of the scale-up.
    const engine::Vector3 scale = tr->GetLocalScale();
    tr->SetLocalScale(engine::Vector3::Zero());

    if (quenece) quenece.Kill();
    quenece = engine::Tweens::NewSequence();
    quenece.Append(engine::TransformTweens::Scale(tr, scale, 0.4f).SetEase(engine::Ease::OutBack));
    // Starts at 0.25 s and takes 0.15 s, so the fade-in ends together with the 0.4 s scale-up, and
    // the display time starts after both.
    quenece.Insert(0.25f, engine::UiTweens::FadeTo(group, 1, 0.15f).SetEase(engine::Ease::Linear));
    quenece.AppendInterval(showTime);
    const Vector2 up = (rect ? rect->GetAnchoredPosition() : Vector2{0, 0}) + Vector2{0, 50};
    if (rect)
        quenece.Append(engine::UiTweens::AnchorMove(rect, up, 0.3f));
    else
        quenece.Append(engine::TransformTweens::LocalMove(tr, tr->GetLocalPosition() + engine::Vector3{0, 50, 0}, 0.3f));
    quenece.Join(engine::UiTweens::FadeTo(group, 0, 0.3f));
    engine::Ref<UiTip> self(this);
    quenece.OnComplete(engine::Delegate<>([self] {
        if (!self) return;
        // The delegate is copied because it is a member of the toast being destroyed. It runs
        // last, so the next toast starts after this one has been told to go.
        engine::Delegate<> done = self->onCompleteCallback;
        engine::Object::Destroy(self->GetNode());
        if (done) done();
    }));
}

void UiTip::OnDestroy() {
    if (quenece) quenece.Kill();
}

void UiTip::Reflect(engine::TypeBuilder<UiTip>& t) {
    t.Base<engine::Component>()
        .Property("showTime", [](const UiTip* u) { return u->showTime; })
        .Method("SetHintContent", &UiTip::SetHintContent, engine::Optional{1});
}
