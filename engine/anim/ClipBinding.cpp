/*
 * Writes a clip's sampled values to nodes and components, and calls the clip's events. Bind looks
 * the targets up and Apply writes to them, so Bind has to run first; the two are tied by position,
 * target i belonging to curve i. FireEvents uses none of that state: it cuts a span of running
 * time into rounds, and FireRange and Call fire the events in them. A called function may destroy
 * the node, so false travels back up and stops the remaining calls.
 */
#include "engine/anim/ClipBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

void ClipBinding::Bind(AnimationClip* clip, Node* root) {
    // Keeps the targets when clip, curves and node are the same and no found target has died. The
    // null test on `clip` must come before Revision().
    if (clip_.Get() == clip && root_.Get() == root && clip && revision_ == clip->Revision()) {
        bool alive = true;
        // Only targets once found count as dead. One that was missing is not searched for again
        // until something else forces a new Resolve.
        for (auto& t : targets_)
            if (t.ok && (!t.node || (t.field && !t.component))) alive = false;
        if (alive) return;
    }
    clip_ = Ref<AnimationClip>(clip);
    root_ = Ref<Node>(root);
    revision_ = clip ? clip->Revision() : 0;
    Resolve();
}

// Makes one Target per curve, unresolved ones included, because Apply pairs the lists by index.
// Without a clip or node the list stays empty and Apply writes nothing.
void ClipBinding::Resolve() {
    targets_.clear();
    AnimationClip* clip = clip_.Get();
    Node* root = root_.Get();
    if (!clip || !root) return;
    std::vector<std::string> missing;
    for (const ClipCurve& c : clip->Curves()) {
        Target t;
        Node* n = c.path.empty() ? root : root->Find(c.path);
        if (n) {
            t.node = Ref<Node>(n);
            bool needsField = c.target == CurveTarget::Color || c.target == CurveTarget::Alpha ||
                              c.target == CurveTarget::Sprite || c.target == CurveTarget::Field;
            if (!needsField) {
                t.ok = true;
            } else {
                // The first component that fits wins. A curve may give the full or the short type
                // name, or none to accept whichever has the field; a field without a setter is
                // passed over.
                for (auto& comp : n->Components()) {
                    const TypeInfo* type = comp->GetTypeInfo();
                    if (!type) continue;
                    if (!c.component.empty() && type->name != c.component && type->simpleName != c.component) continue;
                    if (const FieldInfo* f = type->FindField(c.field); f && f->set) {
                        t.component = Ref<Component>(comp.get());
                        t.field = f;
                        t.ok = true;
                        break;
                    }
                }
            }
        }
        if (!t.ok) missing.push_back((c.path.empty() ? std::string(".") : c.path) + ":" + c.field);
        targets_.push_back(std::move(t));
    }
    if (!missing.empty() && !warned_) {
        warned_ = true;
        std::string list;
        for (auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        Log::Warning("animation clip '" + clip->GetName() + "' on '" + root->GetName() + "': nothing to animate for " + list);
    }
}

void ClipBinding::Apply(float time) {
    AnimationClip* clip = clip_.Get();
    if (!clip) return;
    const auto& curves = clip->Curves();
    for (size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        Target& t = targets_[i];
        if (!t.ok) continue;
        Node* node = t.node.Get();
        if (!node) continue;
        const ClipCurve& c = curves[i];
        float v[4] = {0, 0, 0, 1};
        Object* obj = nullptr;
        c.Evaluate(time, v, &obj);
        Transform* tr = node->GetTransform();
        switch (c.target) {
            case CurveTarget::LocalPosition: tr->SetLocalPosition({v[0], v[1], v[2]}); break;
            case CurveTarget::LocalEuler: tr->SetLocalEulerAngles({v[0], v[1], v[2]}); break;
            case CurveTarget::LocalScale: tr->SetLocalScale({v[0], v[1], v[2]}); break;
            case CurveTarget::Active: node->SetActive(v[0] >= 0.5f); break;
            default: {
                Component* comp = t.component.Get();
                if (!comp || !t.field) break;
                Value value;
                if (c.target == CurveTarget::Color) {
                    value = Value(Color{v[0], v[1], v[2], v[3]});
                } else if (c.target == CurveTarget::Alpha) {
                    // Only alpha is animated, so the present colour is read first to keep its red,
                    // green and blue. A field holding no Color starts from white.
                    Value cur = GetFieldValue(*t.field, comp);
                    const Color* col = cur.Get<Color>();
                    Color out = col ? *col : Color::White();
                    out.a = v[0];
                    value = Value(out);
                } else if (c.dimension == 0) {
                    value = obj ? Value(obj) : Value();
                } else if (c.dimension == 1) {
                    // The field's type decides the conversion: with 0.5 a boolean becomes true, an
                    // integer rounds to 1 (halves go away from zero), and other types get 0.5
                    // itself.
                    const std::string& type = t.field->typeName;
                    if (type == "boolean") value = Value(v[0] >= 0.5f);
                    else if (type == "integer") value = Value(static_cast<int64_t>(std::lround(v[0])));
                    else value = Value(static_cast<double>(v[0]));
                } else if (c.dimension == 2) {
                    value = Value(Vector2{v[0], v[1]});
                } else if (c.dimension == 3) {
                    value = Value(Vector3{v[0], v[1], v[2]});
                } else {
                    value = t.field->typeName == "Color" ? Value(Color{v[0], v[1], v[2], v[3]}) : Value(Vector4{v[0], v[1], v[2], v[3]});
                }
                SetFieldValue(*t.field, comp, value);
                break;
            }
        }
    }
}

namespace {

// Sends one event and tells whether the node is still there. `root` refers to the caller's Ref and
// is read again after the call, as the receiver may have destroyed the node.
bool Call(const ClipEvent& e, const AnimationClip& clip, Ref<Node>& root) {
    Node* n = root.Get();
    if (!n) return false;
    Value arg;
    switch (e.arg) {
        case ClipEvent::Arg::String: arg = Value(e.stringParameter); break;
        case ClipEvent::Arg::Int: arg = Value(e.intParameter); break;
        case ClipEvent::Arg::Float: arg = Value(static_cast<double>(e.floatParameter)); break;
        default: break;
    }
    int receivers = e.arg == ClipEvent::Arg::None ? n->SendMessage(e.functionName)
                                                  : n->SendMessage(e.functionName, std::span<const Value>(&arg, 1));
    if (receivers == 0 && root)
        Log::Error("animation event '" + e.functionName + "' of clip '" + clip.GetName() + "' has no receiver on '" +
                   n->GetName() + "'");
    return root.Get() != nullptr;
}

// Events with local time in (a, b] (or [a, b] when inclusive), forwards or backwards.
bool FireRange(const AnimationClip& clip, Ref<Node>& root, double a, double b, bool inclusive, bool backwards) {
    const auto& ev = clip.Events();
    // Backwards, a is the later end: with events listed in time order, a = 0.8 and b = 0.3 call
    // one at 0.7 before one at 0.5. The end a is normally left out because the previous span has
    // already fired it.
    if (!backwards) {
        for (const ClipEvent& e : ev)
            if ((e.time > a || (inclusive && e.time >= a)) && e.time <= b && !Call(e, clip, root)) return false;
    } else {
        for (auto it = ev.rbegin(); it != ev.rend(); ++it)
            if ((it->time < a || (inclusive && it->time <= a)) && it->time >= b && !Call(*it, clip, root)) return false;
    }
    return true;
}

}  // namespace

bool ClipBinding::FireEvents(const AnimationClip& clip, Node* node, WrapMode mode, double from, double to, bool inclusiveStart) {
    if (clip.Events().empty() || !(to > from) || !node) return true;
    Ref<Node> root(node);
    double len = clip.GetLength();
    if (!(len > 0)) return FireRange(clip, root, from, to, inclusiveStart, false);
    if (mode != WrapMode::Loop && mode != WrapMode::PingPong) {
        if (from >= len) return true;
        return FireRange(clip, root, from, std::min(to, len), inclusiveStart, false);
    }
    double period = mode == WrapMode::Loop ? len : 2 * len;
    // Rounds are counted from 0. Looping a clip of length 2 from 1.5 to 4.5 gives rounds 0 to 2
    // with the local spans (1.5, 2], [0, 2] and [0, 0.5].
    long long first = static_cast<long long>(std::floor(from / period));
    long long last = static_cast<long long>(std::floor(to / period));
    if (last - first > 100) first = last - 100;  // a huge jump plays only the last rounds
    for (long long k = first; k <= last; ++k) {
        double base = static_cast<double>(k) * period;
        double a = std::max(from, base) - base;
        double b = std::min(to, base + period) - base;
        // A later round takes in its start, or an event at time 0 would be lost on the wrap.
        bool inclusive = k > first || inclusiveStart;
        if (mode == WrapMode::Loop) {
            if (!FireRange(clip, root, a, b, inclusive, false)) return false;
        } else {
            if (a < len && !FireRange(clip, root, a, std::min(b, len), inclusive, false)) return false;
            // The way back mirrors time as 2 * len - x. With len 2 and a span from 1 to 3, the
            // forward part covers (1, 2] and this one runs from 2 down to 1, without firing an
            // event at 2 again.
            if (b > len && !FireRange(clip, root, 2 * len - std::max(a, len), 2 * len - b, a > len ? false : false, true))
                return false;
        }
    }
    return true;
}

}  // namespace engine
