// LuaCall's buttons, options, use reports, wiggles and switches.
#include <cmath>

#include "script/DoTw.h"
#include "LuaCallWorld.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "script/DoTw.h"

namespace luacall_test {
namespace {

class LuaCallInputTest : public LuaCallWorld {
protected:
    void SetUp() override {
        LuaCallWorld::SetUp();
        Run("heard = {}; function note(s) heard[#heard + 1] = tostring(s) end");
    }
    std::string Heard() { return Run("local s = table.concat(heard, ','); heard = {}; return s").AsString(); }
    static void Click(Node* n) { n->GetComponent<Button>()->GetOnClick()->Invoke(); }
    static float Z(Node* n) {
        float z = n->GetTransform()->GetEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

// The module of a use report: a window root of the UI manager stops the walk; scene roots
// named "*_GameScene" give their prefix, the highest one winning.
TEST_F(LuaCallInputTest, UseReportsNameTheirModule) {
    Node* root = Load(R"({ "nodes": [
        { "name": "UiMgr", "children": [ { "name": "Layer", "children": [
            { "name": "ShopWnd", "children": [ { "name": "Panel", "children": [ { "name": "Buy" } ] } ] } ] } ] },
        { "name": "Top_GameScene", "children": [ { "name": "Farm_GameScene", "children": [
            { "name": "Cow" },
            { "name": "UiMgr", "children": [ { "name": "Layer", "children": [ { "name": "BagWnd", "children": [
                { "name": "Close" } ] } ] } ] } ] } ] },
        { "name": "Farm_GameScene_GameScene", "children": [ { "name": "Hen" } ] },
        { "name": "Loose" } ] })");
    Scene* scene = root->GetScene();
    auto find = [&](const char* path) {
        std::string_view p(path);
        auto slash = p.find('/');
        for (auto& r : scene->Roots())
            if (r->GetName() == p.substr(0, slash)) return slash == p.npos ? r->GetTransform() : r->GetTransform()->Find(p.substr(slash + 1));
        return static_cast<Transform*>(nullptr);
    };
    struct Case {
        const char* node;
        const char* module;
    };
    for (Case c : {Case{"UiMgr/Layer/ShopWnd/Panel/Buy", "ShopWnd"},
                   {"UiMgr/Layer/ShopWnd", "ShopWnd"},
                   {"UiMgr/Layer", ""},
                   {"Top_GameScene/Farm_GameScene/Cow", "Top"},
                   {"Top_GameScene/Farm_GameScene/UiMgr/Layer/BagWnd/Close", "BagWnd"},
                   {"Farm_GameScene_GameScene/Hen", "Farm"},
                   {"Loose", ""}}) {
        Transform* t = find(c.node);
        ASSERT_NE(t, nullptr) << c.node;
        EXPECT_EQ(LuaCall::BtnEventModule(t), c.module) << c.node;
    }
    EXPECT_EQ(LuaCall::BtnEventRecord(find("UiMgr/Layer/ShopWnd/Panel/Buy"), "PointClick").ToJson(),
              R"({"N":"Buy","S":"ShopWnd","C":"PointClick"})");
    // Content names are not always valid UTF-8; the record is still JSON.
    EXPECT_EQ((OptEvtVal{"\xff", "", "PointUp"}).ToJson(), "{\"N\":\"\xEF\xBF\xBD\",\"S\":\"\",\"C\":\"PointUp\"}");
    // Reports with the switch on or off, and of missing nodes, never disturb the caller.
    EXPECT_FALSE(LuaCall::sEnableSendBtnEvent);
    Env().Set("buy", Value(find("UiMgr/Layer/ShopWnd/Panel/Buy")));
    Run("LuaCall.SendBtnEvent(buy, 'PointClick'); LuaCall.EnableSendBtnEvent(true)");
    EXPECT_TRUE(LuaCall::sEnableSendBtnEvent);
    Run("LuaCall.SendBtnEvent(buy, 'PointClick'); LuaCall.SendBtnEvent(nil, 'PointClick')");
    EXPECT_TRUE(Errors().empty());
}

// SetOptEvent on a plain button, once: the first click calls act with the button and removes
// the listener; the second click does nothing. A disabled button is enabled first.
TEST_F(LuaCallInputTest, SetOptEventOnceOnAButtonFiresOnce) {
    Node* btn = Load(R"({ "nodes": [ { "name": "Play", "components": [ { "type": "Button", "enabled": false } ] } ] })");
    Env().Set("btn", Value(btn->GetTransform()));
    btn->GetComponent<Button>()->GetOnClick()->AddListener(Delegate<>([] { FAIL() << "old listener kept"; }));
    Run("LuaCall.SetOptEvent(btn, 'PointClick', function(b) note(b == btn) end, true)");
    EXPECT_TRUE(btn->GetComponent<Button>()->GetEnabled());
    Click(btn);
    EXPECT_EQ(Heard(), "true");
    EXPECT_EQ(btn->GetComponent<Button>()->GetOnClick()->GetListenerCount(), 0);
    Click(btn);
    EXPECT_EQ(Heard(), "");

    // Without once it stays; other options than "PointClick" do nothing on a plain button.
    Run("LuaCall.SetOptEvent(btn, 'PointClick', function() note('again') end, false)");
    Click(btn);
    Click(btn);
    EXPECT_EQ(Heard(), "again,again");
    Run("LuaCall.SetOptEvent(btn, 'PointDown', function() note('down') end)");
    Click(btn);
    EXPECT_EQ(Heard(), "again");
}

// RegOnClick replaces every listener by one that calls act; SetOptEnable switches the button.
TEST_F(LuaCallInputTest, RegOnClickReplacesTheListeners) {
    Node* btn = Load(R"({ "nodes": [ { "name": "Go", "components": [ { "type": "Button" } ] } ] })");
    Env().Set("btn", Value(btn));
    Run("LuaCall.RegOnClick(btn, function() note('first') end); LuaCall.RegOnClick(btn, function() note('second') end)");
    Click(btn);
    EXPECT_EQ(Heard(), "second");
    Run("LuaCall.SetOptEnable(btn, false)");
    EXPECT_FALSE(btn->GetComponent<Button>()->GetEnabled());
    // A callback that destroys its own button does not trouble the report after it.
    Run("LuaCall.EnableSendBtnEvent(true); LuaCall.RegOnClick(btn, function() LuaCall.DestroyNode(btn) end)");
    Click(btn);
    Frames(1);
    EXPECT_TRUE(Run("return not LuaCall.CheckExist(btn)").AsBool());
    Run("LuaCall.RegOnClick(LuaCall.FindTheChild(nil, 'x'), function() end)");  // no node: nothing
    EXPECT_TRUE(Errors().empty());
}

// ShakeItem(node, 2) wiggles twice through +10, -10, +8, -8 and back to 0, then stops.
TEST_F(LuaCallInputTest, ShakeItemWigglesTheGivenNumberOfTimes) {
    World::Get().SetClock(std::make_unique<VirtualClock>(0.005));
    Node* n = Node::Create("Item");
    Env().Set("item", Value(n));
    Run("LuaCall.ShakeItem(item, 2)");
    int peaks = 0;
    float prev = 0, max = 0, min = 0;
    bool rising = true;
    for (int i = 0; i < 200; ++i) {  // 1 s
        Frames(1);
        float z = Z(n);
        max = std::max(max, z);
        min = std::min(min, z);
        if (rising && z < prev - 1e-3f) {
            if (prev > 9.f) ++peaks;  // a +10 turn
            rising = false;
        } else if (!rising && z > prev + 1e-3f) {
            rising = true;
        }
        prev = z;
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_NEAR(max, 10, 0.01);
    EXPECT_NEAR(min, -10, 0.01);
    EXPECT_NEAR(Z(n), 0, 1e-3);
    EXPECT_FALSE(Tweens::IsTweening(n->GetTransform()));
}

// A count of 0 keeps shaking until the node's tweens are killed; a destroyed node ends it.
TEST_F(LuaCallInputTest, ShakeItemWithoutCountRunsUntilStopped) {
    Node* n = Node::Create("Item");
    Env().Set("item", Value(n));
    Run("LuaCall.ShakeItem(item, 0)");
    RunUntil(3.0);
    EXPECT_TRUE(Tweens::IsTweening(n->GetTransform()));
    Object::Destroy(n);
    Frames(5);
    EXPECT_TRUE(Errors().empty());
}

// Kills stop an endless shake: with completion (DoKillAll) the step running jumps to its end and
// no next step or next shake starts; without (DoKill(node, false)) it stops where it is. Each
// kill is tried at every point of the wiggle, the fifth step (where the next shake starts) too.
TEST_F(LuaCallInputTest, KillsStopAnEndlessShake) {
    World::Get().SetClock(std::make_unique<VirtualClock>(0.01));
    DoTw::Register(TypeRegistry::Get());
    Env().RefreshTypes();
    for (const char* kill : {"DoTw.DoKillAll(item)", "DoTw.DoKill(item, true)", "DoTw.DoKill(item, false)"}) {
        for (int frames = 1; frames <= 30; frames += 3) {
            Node* n = Node::Create("Item");
            Env().Set("item", Value(n));
            Run("LuaCall.ShakeItem(item, 0)");
            Frames(frames);
            Run(kill);
            EXPECT_FALSE(Tweens::IsTweening(n->GetTransform())) << kill << " after " << frames;
            const float z = Z(n);
            Frames(40);
            EXPECT_FALSE(Tweens::IsTweening(n->GetTransform())) << kill << " after " << frames;
            EXPECT_FLOAT_EQ(Z(n), z) << kill << " after " << frames;
            Object::Destroy(n);
            Frames(1);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

// SetWrongAreaPerform calls act at 0.2 s and brings the node home to its local origin.
TEST_F(LuaCallInputTest, WrongAreaPerformCallsBackAtAFifthOfASecondAndMovesHome) {
    World::Get().SetClock(std::make_unique<VirtualClock>(0.01));
    Node* parent = Node::Create("Slot");
    parent->GetTransform()->SetPosition({5, 0, 0});
    Node* n = Node::Create("Item", parent->GetTransform());
    n->GetTransform()->SetLocalPosition({2, 3, 0});
    Env().Set("item", Value(n));
    Run("LuaCall.SetWrongAreaPerform(item, true, function() note(string.format('%.2f', LuaCall.GetTime())) end)");
    RunUntil(0.185);
    EXPECT_EQ(Heard(), "");
    EXPECT_FLOAT_EQ(n->GetTransform()->GetLocalPosition().x, 2);
    RunUntil(0.215);
    std::string at = Heard();
    EXPECT_TRUE(at == "0.20" || at == "0.21") << at;
    RunUntil(0.6);
    Vector3 p = n->GetTransform()->GetLocalPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(Z(n), 0, 1e-3);

    // Without moving back the node stays where it is.
    n->GetTransform()->SetLocalPosition({1, 0, 0});
    Run("LuaCall.SetWrongAreaPerform(item, false)");
    RunUntil(1.2);
    EXPECT_FLOAT_EQ(n->GetTransform()->GetLocalPosition().x, 1);
}

// Collider and raycast switches; a missing node writes the one listed line.
TEST_F(LuaCallInputTest, ColliderAndRaycastSwitches) {
    Node* n = Load(R"({ "nodes": [ { "name": "Box",
        "components": [ { "type": "BoxCollider2D" }, { "type": "BoxCollider" }, { "type": "Image" } ] },
        { "name": "Ball", "components": [ { "type": "SphereCollider" } ] } ] })");
    Node* ball = n->GetScene()->Roots()[1].get();
    Env().Set("box", Value(n));
    Env().Set("ball", Value(ball));
    Run("LuaCall.EnableCollider(box, false)");
    EXPECT_FALSE(n->GetComponent<BoxCollider2D>()->GetEnabled());
    EXPECT_FALSE(n->GetComponent<BoxCollider>()->GetEnabled());
    EXPECT_FALSE(Run("return LuaCall.IsColliderEnable(box)").AsBool());
    Run("LuaCall.SetColliderEnable(box, true); LuaCall.SetColliderEnable(ball, false)");
    EXPECT_TRUE(Run("return LuaCall.IsColliderEnable(box)").AsBool());
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->GetEnabled());
    EXPECT_FALSE(Run("return LuaCall.IsColliderEnable(ball)").AsBool());  // not a box: false
    Run("LuaCall.EnableRaycastTag(box, false)");
    EXPECT_FALSE(n->GetComponent<Image>()->raycastTarget);
    EXPECT_TRUE(Errors().empty());
    Run("LuaCall.EnableCollider(nil, true)");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "trans is null！！");
}

// Texts: every holder of the chosen node is set (the input field quietly), GetText prefers the
// label, SetBtnText writes the child "Font", SetInputText announces the change.
TEST_F(LuaCallInputTest, TextsReachTheirHolders) {
    Node* root = Load(R"({ "nodes": [ { "name": "Card", "children": [
        { "name": "Title", "components": [ { "type": "Text", "fields": { "text": "old" } } ] },
        { "name": "Name", "components": [ { "type": "InputField" } ] },
        { "name": "Ok", "components": [ { "type": "Button" } ],
          "children": [ { "name": "Font", "components": [ { "type": "Text" } ] } ] } ] } ] })");
    Env().Set("card", Value(root));
    auto* input = root->Find("Name")->GetComponent<InputField>();
    int changes = 0;
    input->GetOnValueChanged()->AddListener(Delegate<std::string>([&](std::string) { ++changes; }));
    Run("LuaCall.SetText(card, 'Title', 'Hello'); LuaCall.SetText(card, 'Name', 'Ann'); LuaCall.SetText(card, 'Nobody', 'x')");
    EXPECT_EQ(root->Find("Title")->GetComponent<Text>()->GetText(), "Hello");
    EXPECT_EQ(input->GetText(), "Ann");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Run("return LuaCall.GetText(card, 'Title') .. '|' .. LuaCall.GetText(card, 'Name') .. '|' .. "
                  "LuaCall.GetText(card, 'Nobody') .. '|' .. LuaCall.GetText(card)").AsString(),
              "Hello|Ann||");
    Run("LuaCall.SetInputText(LuaCall.GetChild(card, 'Name'), 'Bo')");
    EXPECT_EQ(changes, 1);
    Run("local ok = LuaCall.GetChild(card, 'Ok'); LuaCall.SetBtnText(ok, '好'); LuaCall.SetBtnText(ok, nil)");
    EXPECT_EQ(root->Find("Ok/Font")->GetComponent<Text>()->GetText(), "好");
    EXPECT_TRUE(Errors().empty());
}

// Viewport positions: the centre of the view is (0.5, 0.5); missing pieces give the listed
// lines and (0, 0), and ChangeViewPos without a camera stops with its line.
TEST_F(LuaCallInputTest, ViewportPlacement) {
    Node* cam = Load(R"({ "nodes": [ { "name": "Cam", "position": [3, 2, -10], "components": [ { "type": "Camera" } ] },
        { "name": "Thing", "position": [3, 2, 0] }, { "name": "Plain" } ] })");
    auto& roots = cam->GetScene()->Roots();
    Env().Set("cam", Value(cam));
    Env().Set("thing", Value(roots[1].get()));
    Env().Set("plain", Value(roots[2].get()));
    Vector2 v = *Run("return LuaCall.GetViewPos(thing, cam)").Get<Vector2>();
    EXPECT_NEAR(v.x, 0.5, 1e-5);
    EXPECT_NEAR(v.y, 0.5, 1e-5);
    Run("LuaCall.GetViewPos(nil, cam); LuaCall.GetViewPos(thing, nil); LuaCall.GetViewPos(thing, plain)");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"目标为空", "相机为空", "目标没有相机组件"}));
    log->Clear();
    Run("LuaCall.ChangeViewPos(thing, plain, 0, 0, 0.1)");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Not find Camera"});

    // To the bottom-left corner of the view, then to depth 0 over 0.1 s, calling back once.
    roots[1]->GetTransform()->SetPosition({0, 0, 4});
    Run("LuaCall.ChangeViewPos(thing, cam, 0, 0, 0.1, function() note('there') end)");
    Transform* t = roots[1]->GetTransform();
    EXPECT_FLOAT_EQ(t->GetPosition().z, 4);
    Vector2 corner = *Run("return LuaCall.GetViewPos(thing, cam)").Get<Vector2>();
    EXPECT_NEAR(corner.x, 0, 1e-4);
    EXPECT_NEAR(corner.y, 0, 1e-4);
    Frames(12);
    EXPECT_NEAR(t->GetPosition().z, 0, 1e-4);
    EXPECT_EQ(Heard(), "there");
}

}  // namespace
}  // namespace luacall_test
