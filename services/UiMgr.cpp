/*
 * Opens, orders and closes UI windows and shows toasts one at a time. The static operations look
 * up the registered manager and forward to its instance methods, which instantiate a template, set
 * up its canvas, give it a drawing level and finally send it its key. Open and OpenDialog record
 * the window in dicUi, where Close, getUi, CloseAll and Renumber find it; guide windows are not
 * recorded there. Toasts take their own path: AppendTips queues the text, showTip starts the front
 * one, and the end of that toast calls onHintMessageEnd, which starts the next.
 */
#include "services/UiMgr.h"

#include <algorithm>
#include <vector>

#include "boot/RunEnv.h"
#include "content/ResMgr.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "services/CanvasSortId.h"
#include "services/UiTip.h"

using engine::Canvas;
using engine::Node;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals of different files are initialised.
engine::Ref<UiMgr>& UiRegistered() {
    static engine::Ref<UiMgr> registered;
    return registered;
}

engine::Ref<engine::RectTransform>& UiFingerRect() {
    static engine::Ref<engine::RectTransform> rect;
    return rect;
}

UiMgr* UiOrWarn(const char* text = "Canvas  Not Loaded!!!") {
    UiMgr* m = UiRegistered().Get();
    if (!m) engine::Log::Warning(text);
    return m;
}

// Null when there is no main camera or the object is not a Camera; the result goes to
// SetWorldCamera either way.
engine::Camera* UiMainCamera() { return dynamic_cast<engine::Camera*>(RunEnv::MainCamera().Get()); }

// Drops whatever placement the template's root was saved with, so a window sits at its parent's
// origin, unscaled and unrotated.
void UiZeroPlacement(Node* n) {
    engine::Transform* t = n->GetTransform();
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalRotation(engine::Quaternion::Identity());
}

}  // namespace

// A null node or one without a canvas counts as order 0, so it sorts before the windows that have
// a level and is never taken for a fixed one.
int CanvasSortId::Of(const Node* node) {
    const Canvas* c = node ? node->GetComponent<Canvas>() : nullptr;
    return c ? c->sortingOrder : 0;
}

UiMgr* UiMgr::instance() { return UiRegistered().Get(); }
engine::RectTransform* UiMgr::FingerRect() { return UiFingerRect().Get(); }

void UiMgr::OnCreate() {
    // The manager created last takes over the registration, even if another one is still
    // registered.
    UiRegistered() = engine::Ref<UiMgr>(this);
    engine::Transform* tr = GetTransform();
    // Tolerates a null start and a missing path: the Ref then stays empty. Without "Single" or
    // "Multi", windows go directly under the manager; without "Tips" or its sample, showTip logs
    // an error and drops the toast.
    auto child = [](engine::Transform* t, const char* path) -> Node* {
        engine::Transform* c = t ? t->Find(path) : nullptr;
        return c ? c->GetNode() : nullptr;
    };
    Single = engine::Ref<Node>(child(tr, "Single"));
    Multi = engine::Ref<Node>(child(tr, "Multi"));
    Tips = engine::Ref<Node>(child(tr, "Tips"));
    TipSample = engine::Ref<Node>(child(tr, "Tips/Sample"));
    if (Node* tips = Tips.Get()) {
        if (auto* canvas = tips->GetComponent<Canvas>()) {
            // The render mode has to be set before SetUiOrder, which reads it to decide whether
            // the canvas also needs a position. RMode is copied here, so a later change of it
            // reaches windows opened afterwards but not this layer.
            canvas->renderMode = RMode;
            canvas->SetWorldCamera(UiMainCamera());
            SetUiOrder(canvas, kTipsLevel);
        }
        RunEnv::SetCanvasRect(engine::Ref<engine::Transform>(tips->GetTransform()));
    }
}

void UiMgr::OnDestroy() {
    // Only the registered manager clears the registration; the end of an older one must not
    // unregister its successor.
    if (UiRegistered().Get() == this) UiRegistered().Reset();
}

// --- Static operations ------------------------------------------------------------------------

Node* UiMgr::OpenUi(const std::string& packName, const std::string& name, const std::string& key, int fixOrder) {
    UiMgr* m = UiOrWarn();
    return m ? m->Open(packName, name, key, fixOrder) : nullptr;
}

Node* UiMgr::OpenMsgBox(const std::string& packName, const std::string& name, const std::string& key) {
    UiMgr* m = UiOrWarn();
    return m ? m->OpenDialog(packName, name, key) : nullptr;
}

Node* UiMgr::OpenGuide(const std::string& packName, const std::string& name, const std::string& key) {
    UiMgr* m = UiOrWarn("OpenGuide UiMgr  Not Loaded!!!");
    return m ? m->OpenGuideWindow(packName, name, key) : nullptr;
}

void UiMgr::ShowTip(const std::string& content, float time) {
    if (UiMgr* m = UiOrWarn()) m->AppendTips(content, time);
}

void UiMgr::CloseUi(const std::string& name) {
    if (UiMgr* m = UiOrWarn()) m->Close(name);
}

Node* UiMgr::GetUi(const std::string& name) {
    UiMgr* m = UiOrWarn();
    return m ? m->getUi(name) : nullptr;
}

void UiMgr::CloseAll() {
    UiMgr* m = UiOrWarn();
    if (!m) return;
    // The names are collected first because Close erases from dicUi, which would invalidate the
    // iterator of a loop running over it.
    std::vector<std::string> names;
    for (auto& [name, ref] : m->dicUi) {
        if (name == "Logo" || name == "CutScene") continue;
        // The comparison is strict: a window at level 10 (order 50) is still closed, one at level
        // 11 (order 55) stays.
        if (CanvasSortId::Of(ref.Get()) > kFixedAbove) continue;
        names.push_back(name);
    }
    for (const auto& name : names) m->Close(name);
}

engine::RectTransform* UiMgr::GetFingerCanvasRect(Node* finger) {
    engine::RectTransform* rect = nullptr;
    // Climbs from the node itself towards the root and stops at the first canvas, even if that
    // node's transform is not a RectTransform; the result is then null. Null is stored as well, so
    // FingerRect reflects the latest call and not an older hit.
    for (Node* n = finger; n; n = n->GetParent())
        if (n->GetComponent<Canvas>()) {
            rect = dynamic_cast<engine::RectTransform*>(n->GetTransform());
            break;
        }
    UiFingerRect() = engine::Ref<engine::RectTransform>(rect);
    return rect;
}

// --- Windows ----------------------------------------------------------------------------------

Node* UiMgr::Instantiate(const std::string& packName, const std::string& name, const char* what, Node* parent) {
    auto* asset = dynamic_cast<engine::TemplateAsset*>(ResMgr::Instance().GetAsset(packName, name, "prefab"));
    if (!asset || !asset->GetRoot()) {
        engine::Log::Error(std::string("UiMgr ") + what + " Fail: file(P:" + name + " F:" + name + ")not found");
        return nullptr;
    }
    // A null parent means the manager's own node. OpenGuideWindow passes null on purpose, the
    // others when their layer was not found.
    Node* window = asset->GetRoot()->Instantiate(parent ? parent->GetTransform() : GetTransform());
    if (!window) return nullptr;
    UiZeroPlacement(window);
    // The plain name matters to OpenGuideWindow, which compares the names of the manager's
    // children; OpenDialog replaces it with a numbered one.
    window->SetName(name);
    return window;
}

void UiMgr::PrepareCanvas(Node* window, engine::RenderMode mode, float planeDistance) {
    auto* canvas = window->GetComponent<Canvas>();
    if (!canvas) return;
    canvas->renderMode = mode;
    canvas->SetWorldCamera(UiMainCamera());
    canvas->planeDistance = planeDistance;
}

// Sent after the canvas and its level are set, so a script that handles the message finds the
// window fully placed. An empty key is sent too.
void UiMgr::SetScriptKey(Node* window, const std::string& key) {
    const engine::Value args[1] = {engine::Value(key)};
    window->SendMessage("SetUiMdKey", args);
}

Node* UiMgr::Open(const std::string& packName, const std::string& name, const std::string& uiMdKey, int fixOrder) {
    // Keeps one window per name. The old one goes before the new one is loaded, so after a failed
    // load no window is registered under this name.
    if (dicUi.count(name)) Close(name);
    Node* window = Instantiate(packName, name, "Open", Single.Get());
    if (!window) return nullptr;
    dicUi[name] = engine::Ref<Node>(window);
    if (auto* canvas = window->GetComponent<Canvas>()) {
        PrepareCanvas(window, RMode, 8);
        // A fixed level does not use up a running one: order stays as it was. Zero or a negative
        // value takes the next running level.
        if (fixOrder > 0) {
            SetUiOrder(canvas, fixOrder);
        } else {
            SetUiOrder(canvas, order);
            ++order;
        }
    }
    // The window that takes level 9 moves order to 10, and this compacts the levels at once.
    // Dialogs raise order as well but do not compact, so the next Open does it for them.
    if (order > 9) Renumber();
    SetScriptKey(window, uiMdKey);
    return window;
}

void UiMgr::Renumber() {
    // Windows at orders 10, 25 and 45 become levels 1, 2 and 3 (orders 5, 10 and 15), and order
    // ends at 4 for the next window. A window opened with a fixed level of 10 or less is
    // renumbered along with the rest.
    order = UI_SORT_START;
    std::vector<Node*> windows;
    for (auto& [name, ref] : dicUi)
        if (Node* n = ref.Get()) windows.push_back(n);
    // Sorting by the current order keeps the windows stacked as they were; the stable sort leaves
    // equal orders in the name order of dicUi.
    std::stable_sort(windows.begin(), windows.end(), CanvasSortId());
    for (Node* n : windows) {
        if (CanvasSortId::Of(n) > kFixedAbove) continue;
        SetUiOrder(n->GetComponent<Canvas>(), order);
        ++order;
    }
}

Node* UiMgr::OpenDialog(const std::string& packName, const std::string& name, const std::string& uiMdKey) {
    Node* window = Instantiate(packName, name, "OpenDialog", Multi.Get());
    if (!window) return nullptr;
    // With multiId 3, a dialog "Box" is registered as "Box3". Close and getUi need this numbered
    // name, which the caller can read from the returned node. The number advances only when a
    // window was created, so several dialogs from one template can be open together.
    std::string numbered = name + std::to_string(multiId);
    window->SetName(numbered);
    dicUi[numbered] = engine::Ref<Node>(window);
    ++multiId;
    if (auto* canvas = window->GetComponent<Canvas>()) {
        PrepareCanvas(window, RMode, 10);
        SetUiOrder(canvas, order);
        ++order;
    }
    SetScriptKey(window, uiMdKey);
    return window;
}

Node* UiMgr::OpenGuideWindow(const std::string& packName, const std::string& name, const std::string& key) {
    Node* window = Instantiate(packName, name, "OpenGuide", nullptr);
    if (!window) return nullptr;
    engine::Transform* self = GetTransform();
    // Destroys at most one other child of the manager, the first whose name equals the key. The
    // new window is already among the children and is skipped by pointer, since its own name may
    // equal the key. The loop ends right after Destroy, so it does not go on over a child list
    // that may have changed.
    for (int i = 0; i < self->GetChildCount(); ++i) {
        Node* c = self->GetChild(i)->GetNode();
        if (c != window && c->GetName() == key) {
            engine::Object::Destroy(c);
            break;
        }
    }
    if (auto* canvas = window->GetComponent<Canvas>()) {
        // Overlay mode is used whatever RMode says, and the canvas keeps the plane distance of its
        // template.
        PrepareCanvas(window, engine::RenderMode::ScreenSpaceOverlay, canvas->planeDistance);
        SetUiOrder(canvas, kGuideLevel);
    }
    SetScriptKey(window, key);
    return window;
}

void UiMgr::Close(const std::string& name) {
    auto it = dicUi.find(name);
    if (it == dicUi.end()) return;
    Node* window = it->second.Get();
    // The entry goes before the node is destroyed, so code that runs during the destruction no
    // longer finds the window under this name. A Ref that is already empty just loses its entry.
    dicUi.erase(it);
    if (window) engine::Object::Destroy(window);
}

Node* UiMgr::getUi(const std::string& name) const {
    auto it = dicUi.find(name);
    return it != dicUi.end() ? it->second.Get() : nullptr;
}

void UiMgr::SetUiOrder(Canvas* canvas, int orderId) {
    if (!canvas) return;
    // Level 3 gives order 15, and in world space also z = -3000. The position is set on the world
    // transform, so it overrides the zero placement from Instantiate.
    canvas->sortingOrder = orderId * UI_SORT_STEP;
    if (canvas->renderMode == engine::RenderMode::WorldSpace)
        canvas->GetTransform()->SetPosition(engine::Vector3{0, 0, -static_cast<float>(UI_WOELD_STEPLEN * orderId)});
}

// --- Toasts -----------------------------------------------------------------------------------

void UiMgr::AppendTips(const std::string& content, float time) {
    if (content.empty()) return;
    tipMsgQueue.emplace_back(content, time);
    // While a toast is showing, the text only waits; onHintMessageEnd picks it up.
    if (!isTipMsgShowing) showTip();
}

// Does not test isTipMsgShowing itself: a direct call starts the next toast even while one is on
// screen. The time stamp is renewed even if the queue is empty.
void UiMgr::showTip() {
    lastTipTimestamp = static_cast<float>(engine::Time::time());
    if (tipMsgQueue.empty()) return;
    // Moved out first, because pop_front destroys the element.
    TipsMsg msg = std::move(tipMsgQueue.front());
    tipMsgQueue.pop_front();
    Node* sample = TipSample.Get();
    Node* tips = Tips.Get();
    if (!sample || !tips) {
        engine::Log::Error("UiMgr: no toast template \"Tips/Sample\"; dropped the toast " + msg.msg);
        // Goes on until the queue is empty, with one error for each dropped toast. isTipMsgShowing
        // is not set on this path, so a later AppendTips tries again.
        if (!tipMsgQueue.empty()) showTip();
        return;
    }
    Node* toast = sample->Instantiate(tips->GetTransform());
    toast->SetActive(true);
    auto* tip = toast->GetComponent<UiTip>();
    if (!tip) tip = toast->AddComponent<UiTip>();
    engine::Ref<UiMgr> self(this);
    // Set before the toast starts, so a text appended from then on is queued. The end callback
    // holds a Ref, because the manager may be gone by the time the toast finishes.
    isTipMsgShowing = true;
    tip->SetHintContent(msg.msg, msg.time, engine::Delegate<>([self] {
                            if (self) self->onHintMessageEnd();
                        }));
}

void UiMgr::onHintMessageEnd() {
    // Cleared before showTip, which sets it again if another toast starts.
    isTipMsgShowing = false;
    if (!tipMsgQueue.empty()) showTip();
}

void UiMgr::Reflect(engine::TypeBuilder<UiMgr>& t) {
    using M = UiMgr;
    t.Base<engine::Component>()
        .StaticProperty("UI_SORT_START", [] { return UI_SORT_START; })
        .StaticProperty("UI_SORT_END", [] { return UI_SORT_END; })
        .StaticProperty("UI_SORT_STEP", [] { return UI_SORT_STEP; })
        .StaticProperty("UI_WOELD_STEPLEN", [] { return UI_WOELD_STEPLEN; })
        .StaticProperty("instance", [] { return M::instance(); })
        .StaticProperty("FingerRect", [] { return M::FingerRect(); })
        .Property("Single", [](const M* m) { return m->Single.Get(); })
        .Property("Multi", [](const M* m) { return m->Multi.Get(); })
        .Property("Tips", [](const M* m) { return m->Tips.Get(); })
        .Property("TipSample", [](const M* m) { return m->TipSample.Get(); })
        .Property("RMode", [](const M* m) { return static_cast<int>(m->RMode); },
                  [](M* m, int mode) {
                      // Scripts pass a plain integer; a value outside 0 to 2 is ignored and the
                      // old mode stays.
                      if (mode >= 0 && mode <= 2) m->RMode = static_cast<engine::RenderMode>(mode);
                  },
                  true)
        .Property("order", [](const M* m) { return m->order; })
        .Property("multiId", [](const M* m) { return m->multiId; })
        .Property("isTipMsgShowing", [](const M* m) { return m->isTipMsgShowing; })
        .Property("lastTipTimestamp", [](const M* m) { return m->lastTipTimestamp; })
        .StaticMethod("OpenUi", [](std::string pack, std::string name, std::string key,
                                   int fixOrder) { return M::OpenUi(pack, name, key, fixOrder); },
                      engine::Optional{2})
        .StaticMethod("OpenMsgBox", [](std::string pack, std::string name,
                                       std::string key) { return M::OpenMsgBox(pack, name, key); },
                      engine::Optional{1})
        .StaticMethod("OpenGuide", [](std::string pack, std::string name,
                                      std::string key) { return M::OpenGuide(pack, name, key); },
                      engine::Optional{1})
        .StaticMethod("ShowTip", [](std::string content, float time) { M::ShowTip(content, time); },
                      engine::Optional{1})
        .StaticMethod("CloseUi", [](std::string name) { M::CloseUi(name); })
        .StaticMethod("GetUi", [](std::string name) { return M::GetUi(name); })
        .StaticMethod("CloseAll", [] { M::CloseAll(); })
        .StaticMethod("GetFingerCanvasRect", [](engine::Object* o) {
            // Accepts a node or any component on one. Anything else, null included, ends up as a
            // null node.
            Node* n = dynamic_cast<Node*>(o);
            if (!n)
                if (auto* c = dynamic_cast<engine::Component*>(o)) n = c->GetNode();
            return M::GetFingerCanvasRect(n);
        })
        .Method("Open", &M::Open, engine::Optional{2})
        .Method("OpenDialog", &M::OpenDialog, engine::Optional{1})
        .Method("Close", &M::Close)
        .Method("getUi", &M::getUi)
        .Method("SetUiOrder", &M::SetUiOrder)
        .Method("AppendTips", &M::AppendTips, engine::Optional{1})
        .Method("showTip", &M::showTip)
        .Method("onHintMessageEnd", &M::onHintMessageEnd);
}
