// LuaCall: buttons and options, use reports, wiggles, collider and raycast switches.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "online/StatisticsManager.h"
#include "script/DoTw.h"
#include "script/LuaCall.h"
#include "script/LuaCallOptTargets.h"
#include "script/LuaCallWiggle.h"

using engine::Node;
using engine::Ref;
using engine::Transform;

namespace {

// Accepts null, so listeners can pass what a Ref gives them after its node was destroyed.
engine::Button* ButtonOf(Transform* t) { return t ? t->GetNode()->GetComponent<engine::Button>() : nullptr; }

// Hands a use report to the statistics service (fire and forget).
void SendStatistics(const std::string& name, const std::string& param) {
    // Without a statistics service the report is dropped.
    if (auto* stats = StatisticsManager::Instance()) stats->SendEvent(name, std::optional<std::string>(param));
}

constexpr std::string_view kGameScene = "_GameScene";

}  // namespace

// Replaces the listeners the button had. The report is sent even when act is empty. The listener
// holds a Ref instead of a raw pointer: if act destroys the node, Get gives null and SendBtnEvent
// returns without a report.
void LuaCall::RegOnClick(Transform* obj, ActionEx act) {
    engine::Button* btn = ButtonOf(obj);
    if (!btn) return;
    auto* onClick = btn->GetOnClick();
    onClick->RemoveAllListeners();
    onClick->AddListener(engine::Delegate<>([ref = Ref<Transform>(obj), act = std::move(act)] {
        if (act) act(engine::Value());
        SendBtnEvent(ref.Get(), "PointClick");
    }));
}

// The installed targets answer true when they took care of the node; only otherwise is its Button
// switched.
void LuaCall::SetOptEnable(Transform* trans, bool enable) {
    // Drag-and-drop items come first (their layer installs the targets); a plain button is
    // switched as a component.
    if (LuaCallOptTargets* targets = LuaCallOptTargets::Installed(); targets && targets->SetOptEnable(trans, enable))
        return;
    if (engine::Button* btn = ButtonOf(trans)) btn->SetEnabled(enable);
}

void LuaCall::SetOptEvent(Transform* trans, const std::string& opt, ActionEx act, bool once) {
    // Setting an option also enables the node, even when act is empty and the option is being
    // dropped.
    SetOptEnable(trans, true);
    if (LuaCallOptTargets* targets = LuaCallOptTargets::Installed(); targets && trans) {
        // The item's option calls the script, then reports the use. Without a callback nothing
        // is registered, so a script can drop an option (an "EndDrag" handler, say) again.
        ActionEx wrapper;
        // act is copied into the wrapper, not moved, because the button path below still needs it
        // when the targets decline.
        if (act)
            wrapper = ActionEx([ref = Ref<Transform>(trans), opt, act](engine::Value v) {
                act(v);
                SendBtnEvent(ref.Get(), opt);
            });
        if (targets->SetOptEvent(trans, opt, std::move(wrapper), once)) return;
    }
    engine::Button* btn = ButtonOf(trans);
    // A plain button knows just the click; other options are ignored here.
    if (!btn || opt != "PointClick") return;
    auto* onClick = btn->GetOnClick();
    onClick->RemoveAllListeners();
    onClick->AddListener(engine::Delegate<>([ref = Ref<Transform>(trans), opt, act = std::move(act), once] {
        LuaCall::PlayClickSound();
        // Passes the node to the callback, whereas RegOnClick passes an empty Value.
        if (act) act(engine::Value(ref.Get()));
        Transform* t = ref.Get();  // the callback may have destroyed the node
        if (once)
            if (engine::Button* b = ButtonOf(t)) b->GetOnClick()->RemoveAllListeners();
        // Reported last, and skipped when the callback destroyed the node, since t is null then.
        SendBtnEvent(t, opt);
    }));
}

// Walks from the node up to the root. A window two levels below "UiMgr" ends the walk at once and
// wins over a scene name found lower down. For UiMgr/Layer/Shop/Buy, the start at Buy finds Layer
// as grandparent and goes on; Shop has UiMgr as grandparent, so the module is "Shop".
std::string LuaCall::BtnEventModule(Transform* trans) {
    std::string module;
    for (Node* n = trans ? trans->GetNode() : nullptr; n; n = n->GetParent()) {
        Node* parent = n->GetParent();
        Node* grand = parent ? parent->GetParent() : nullptr;
        if (grand && grand->GetName() == "UiMgr") return n->GetName();  // a window root of the UI manager
        const std::string& name = n->GetName();
        // The length is tested first because the unsigned subtraction would wrap for shorter
        // names. "Farm_GameScene" has 14 characters and the suffix 10, so the comparison starts at
        // 4 and the module becomes "Farm".
        if (name.size() >= kGameScene.size() &&
            name.compare(name.size() - kGameScene.size(), kGameScene.size(), kGameScene) == 0)
            module = name.substr(0, name.find(kGameScene));  // a higher scene root overrides
    }
    // Stays empty when there is neither a window nor a scene above the node.
    return module;
}

OptEvtVal LuaCall::BtnEventRecord(Transform* trans, const std::string& opt) {
    return OptEvtVal{trans ? trans->GetNode()->GetName() : std::string(), BtnEventModule(trans), opt};
}

void LuaCall::SendBtnEvent(Transform* trans, const std::string& opt) {
    // Tested first, so that switched-off reports cost no walk up the tree and no JSON.
    if (!sEnableSendBtnEvent || !trans) return;
    SendStatistics("OptEvt", BtnEventRecord(trans, opt).ToJson());
}

void LuaCall::SetWrongAreaPerform(Transform* trans, bool isMoveBack, ActionEx act) {
    if (!trans) return;
    LuaCallWiggle::Start(trans);
    Ref<Transform> ref(trans);
    // The callback comes 0.2 seconds after the wiggle starts, even if the node is gone by then.
    // The move back follows it and takes another 0.2 seconds.
    DoTw::DelayCall(0.2f, ActionEx([ref, isMoveBack, act = std::move(act)](engine::Value) {
        if (act) act(engine::Value());
        // Read after act has run, because act may destroy the node. The move goes to the local
        // origin, not to the place the node had before the wiggle.
        Transform* t = ref.Get();
        if (isMoveBack && t)
            engine::TransformTweens::LocalMove(t, engine::Vector3{}, 0.2f).SetEase(engine::Ease::OutBack);
    }));
}

void LuaCall::ShakeItem(Transform* trans, int times) {
    if (!trans) return;
    // 0 or less shakes until the node's tweens are stopped; the count stays at 0 then.
    const int next = times > 0 ? times - 1 : 0;
    // Each wiggle starts the next from its callback. With times 3 the calls get 3, 2 and 1, which
    // makes three wiggles. The test looks at times and not at next, because next is 0 both for the
    // last counted wiggle and for endless shaking. A destroyed node ends the chain through the
    // null check above.
    LuaCallWiggle::Start(trans, [ref = Ref<Transform>(trans), times, next] {
        if (times != 1) ShakeItem(ref.Get(), next);
    });
}

// One switch for the reports of all buttons and options; their callbacks run regardless.
void LuaCall::EnableSendBtnEvent(bool enable) { sEnableSendBtnEvent = enable; }

void LuaCall::EnableCollider(Transform* trans, bool enable) {
    if (!trans) {
        engine::Log::Error("trans is null！！");
        return;
    }
    Node* n = trans->GetNode();
    if (auto* c2 = n->GetComponent<engine::Collider2D>()) c2->SetEnabled(enable);
    if (auto* box = n->GetComponent<engine::BoxCollider>()) box->SetEnabled(enable);
}

// The 2D collider decides when both kinds are present: if it is disabled, the answer is false even
// with an enabled box. Null and a node without either also give false.
bool LuaCall::IsColliderEnable(Transform* trans) {
    if (!trans) return false;
    Node* n = trans->GetNode();
    if (auto* c2 = n->GetComponent<engine::Collider2D>()) return c2->GetEnabled();
    if (auto* box = n->GetComponent<engine::BoxCollider>()) return box->GetEnabled();
    return false;
}

void LuaCall::SetColliderEnable(Transform* trans, bool enable) {
    if (!trans) return;
    Node* n = trans->GetNode();
    // Asks for Collider where EnableCollider asks for BoxCollider, and a null node is ignored here
    // without an error line.
    if (auto* c3 = n->GetComponent<engine::Collider>()) c3->SetEnabled(enable);
    if (auto* c2 = n->GetComponent<engine::Collider2D>()) c2->SetEnabled(enable);
}

void LuaCall::EnableRaycastTag(Transform* trans, bool enable) {
    if (!trans) return;
    // Changes only whether the image is a raycast target; the component itself stays enabled.
    if (auto* image = trans->GetNode()->GetComponent<engine::Image>()) image->raycastTarget = enable;
}
