/*
 * Forwards each building call to TweenSequencer once the handles involved are found live;
 * otherwise the call changes nothing and the chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Needed before Index() is passed on, because a bare index has lost the generation that tells a
// stale handle from a live one.
bool BothLive(const Tween& s, const Tween& t) {
    TweenManager& m = TweenManager::Get();
    return m.Find(s) && m.Find(t);
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    // The two flags choose the place: the first joins the last tween added, the second appends.
    // With both off, as in Insert, the time argument decides.
    if (BothLive(*this, tween)) TweenSequencer::Nest(TweenManager::Get(), Index(), tween.Index(), 0.f, false, true);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (BothLive(*this, tween)) TweenSequencer::Nest(TweenManager::Get(), Index(), tween.Index(), 0.f, true, false);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (BothLive(*this, tween)) TweenSequencer::Nest(TweenManager::Get(), Index(), tween.Index(), at, false, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager& m = TweenManager::Get();
    // No second tween is involved, so the sequence alone must be live. The last argument is true
    // for an interval in front.
    if (m.Find(*this)) TweenSequencer::AddInterval(m, Index(), seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager& m = TweenManager::Get();
    if (m.Find(*this)) TweenSequencer::AddInterval(m, Index(), seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(Delegate<> callback) {
    TweenManager& m = TweenManager::Get();
    if (m.Find(*this)) TweenSequencer::AddCallback(m, Index(), 0.f, true, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Delegate<> callback) {
    TweenManager& m = TweenManager::Get();
    if (m.Find(*this)) TweenSequencer::AddCallback(m, Index(), at, false, std::move(callback));
    return *this;
}

}  // namespace engine
