// LuaCall's scene node operations, called from Lua as content calls them.
#include "LuaCallWorld.h"

#include "engine/core/Transform.h"
#include "engine/lua/LuaTable.h"
#include "script/FwLuaRun.h"

namespace luacall_test {
namespace {

class LuaCallNodesTest : public LuaCallWorld {
protected:
    // Root
    //   A            (path "A")
    //     Deep
    //       Target   (found by search, not by path)
    //   B
    //     Target     (a second one, later in child order)
    //   Off          (inactive)
    Node* Tree() {
        root = Load(R"({ "nodes": [ { "name": "Root", "children": [
            { "name": "A", "position": [1, 0, 0], "children": [
                { "name": "Deep", "children": [ { "name": "Target", "tag": "Deep" } ] } ] },
            { "name": "B", "children": [ { "name": "Target", "tag": "B" } ] },
            { "name": "Off", "active": false } ] } ] })");
        Env().Set("root", Value(root->GetTransform()));
        return root;
    }
    Node* root = nullptr;
};

// Missing, destroyed and wrongly typed node arguments never stop a script: nil and destroyed
// nodes do nothing, other values write an error line naming the operation.
TEST_F(LuaCallNodesTest, BadNodeArgumentsDoNothingOrNameTheOperation) {
    Tree();
    Node* gone = Node::Create("Gone");
    Env().Set("gone", Value(gone->GetTransform()));
    Object::Destroy(gone);
    Frames(1);
    struct Case {
        const char* call;
        const char* error;  // "" = silent
    };
    const Case cases[] = {
        {"LuaCall.SetActive(nil, true)", ""},
        {"LuaCall.SetActive(gone, true)", ""},
        {"LuaCall.SetActive('Root', true)", "LuaCall.SetActive: argument #1: expected a node, got string"},
        {"LuaCall.SetPosition(42, Vector3(1, 2, 3))", "LuaCall.SetPosition: argument #1: expected a node, got integer"},
        {"LuaCall.AddChild(root, {}, true)", "LuaCall.AddChild: argument #2: expected a node, got table"},
        {"assert(LuaCall.GetChildById(root, 99) == nil)", ""},
        {"assert(LuaCall.GetChildById(root, -1) == nil)", ""},
        {"assert(LuaCall.GetChild(nil, 'A') == nil)", ""},
        {"assert(LuaCall.FindTheChild(gone, 'A') == nil)", ""},
        {"assert(LuaCall.GetTag(nil) == '')", ""},
        {"LuaCall.DestroyNode(nil)", ""},
        {"LuaCall.DestroyAllChildren(gone)", ""},
        {"LuaCall.ActiveComp(root, 'NoSuchComponent', false)", ""},
        {"LuaCall.ActiveComp(root, 'FwLuaRun', false)", ""},
        {"LuaCall.LookAtWithAxle(root, nil, Vector3(0, 1, 0))", ""},
        {"assert(LuaCall.Clone(nil) == nil)", ""},
        {"assert(LuaCall.CheckExist(gone) == false)", ""},
    };
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_NO_THROW(Run(c.call)) << c.call;
        auto errors = Errors();
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.call;
            EXPECT_EQ(errors[0], c.error);
        } else {
            EXPECT_TRUE(errors.empty()) << c.call << ": " << (errors.empty() ? "" : errors[0]);
        }
    }
    EXPECT_TRUE(root->GetActiveSelf());
}

// FindTheChild tries the path first, then searches depth first in child order; GetChild is the
// path only.
TEST_F(LuaCallNodesTest, FindTheChildPrefersThePathThenSearchesDepthFirst) {
    Tree();
    EXPECT_EQ(Run("return LuaCall.FindTheChild(root, 'Target').gameObject.tag").AsString(), "Deep");
    EXPECT_EQ(Run("return LuaCall.FindTheChild(root, 'B/Target').gameObject.tag").AsString(), "B");
    EXPECT_EQ(Run("return LuaCall.FindTheChild(root, 'Deep/Target').gameObject.tag").AsString(), "Deep");
    EXPECT_TRUE(Run("return LuaCall.GetChild(root, 'Target')").IsNil());
    EXPECT_EQ(Run("return LuaCall.GetChild(root, 'A/Deep').gameObject.name").AsString(), "Deep");
    EXPECT_TRUE(Run("return LuaCall.FindTheChild(root, 'Nobody')").IsNil());
    EXPECT_EQ(Run("return LuaCall.GetChildById(root, 1).gameObject.name").AsString(), "B");
}

// DestroyNode by name takes the first active node of that name, at the end of the frame; an
// unknown name does nothing.
TEST_F(LuaCallNodesTest, DestroyNodeByNameTakesTheFirstActiveOneAtTheEndOfTheFrame) {
    Tree();
    Node* first = root->Find("A/Deep/Target");
    Node* second = root->Find("B/Target");
    Ref<Node> firstRef(first), secondRef(second), off(root->Find("Off"));
    Run("LuaCall.DestroyNode('Nobody'); LuaCall.DestroyNode('Off'); LuaCall.DestroyNode('Target')");
    EXPECT_TRUE(firstRef);  // still there until the frame ends
    EXPECT_TRUE(Run("return LuaCall.CheckExist(LuaCall.FindTheChild(root, 'Target'))").AsBool());
    Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(secondRef);
    EXPECT_TRUE(off);  // inactive: not found by name
    Run("LuaCall.DestroyNode(LuaCall.FindTheChild(root, 'Target'))");
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(Errors().empty());
}

// DestroyAllChildren takes every child, the inactive one included, and leaves the node.
TEST_F(LuaCallNodesTest, DestroyAllChildrenTakesEveryChild) {
    Tree();
    Run("LuaCall.DestroyAllChildren(root)");
    Frames(1);
    EXPECT_EQ(root->GetChildCount(), 0);
}

// AddChild keeps the world placement, or resets the local one with zeroPos; Clone places the
// copy at the origin, active, under the parent.
TEST_F(LuaCallNodesTest, AddChildAndCloneSetThePlacementTheyPromise) {
    Tree();
    Node* loose = Node::Create("Loose");
    loose->GetTransform()->SetPosition({5, 0, 0});
    loose->GetTransform()->SetLocalScale({2, 2, 2});
    Env().Set("loose", Value(loose));  // a node, not its placement handle: also accepted
    Run("LuaCall.AddChildWithoutChangePos(LuaCall.GetChild(root, 'A'), loose)");
    EXPECT_EQ(loose->GetParent()->GetName(), "A");
    EXPECT_FLOAT_EQ(loose->GetTransform()->GetPosition().x, 5);
    EXPECT_FLOAT_EQ(loose->GetTransform()->GetLocalPosition().x, 4);
    Run("LuaCall.AddChild(LuaCall.GetChild(root, 'B'), loose, true)");
    EXPECT_EQ(loose->GetParent()->GetName(), "B");
    EXPECT_FLOAT_EQ(loose->GetTransform()->GetLocalPosition().x, 0);
    EXPECT_FLOAT_EQ(loose->GetTransform()->GetLocalScale().x, 1);

    root->Find("Off")->GetTransform()->SetPosition({3, 3, 3});
    Value copy = Run("return LuaCall.Clone(LuaCall.GetChild(root, 'Off'), LuaCall.GetChild(root, 'A'))");
    auto* t = copy.As<Transform>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetNode()->GetActiveInHierarchy());
    EXPECT_EQ(t->GetNode()->GetParent()->GetName(), "A");
    EXPECT_FLOAT_EQ(t->GetLocalPosition().x, 0);
    EXPECT_FALSE(root->Find("Off")->GetActiveSelf());  // the original stays as it was
}

// ParseInjectNode renames the node and reruns the injection of the script component on the
// parent; without a script component only the rename happens.
TEST_F(LuaCallNodesTest, ParseInjectNodeRenamesAndReinjects) {
    assets.Add("empty", "");
    Node* level = Load(R"({ "nodes": [ { "name": "Level",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "empty" } ] } } ],
        "children": [ { "name": "Plain" }, { "name": "Bare", "children": [ { "name": "X" } ] } ] } ] })");
    auto* run = level->GetComponent<FwLuaRun>();
    Env().Set("level", Value(level->GetTransform()));
    Run("LuaCall.FWParseInjectNode(level, LuaCall.GetChild(level, 'Plain'), 'Star_FGO')");
    auto* star = run->ScriptEnv()->RawGet("Star").As<Transform>();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetNode()->GetName(), "Star_FGO");

    Run("local bare = LuaCall.GetChild(level, 'Bare'); LuaCall.ParseInjectNode(bare, LuaCall.GetChild(bare, 'X'), 'Y_FGO')");
    EXPECT_NE(level->Find("Bare/Y_FGO"), nullptr);
    EXPECT_TRUE(run->ScriptEnv()->RawGet("Y").IsNil());
    EXPECT_TRUE(Errors().empty());
}

// ActiveComp finds the component class by name; the tag, flip and time helpers do what they say.
TEST_F(LuaCallNodesTest, SmallHelpers) {
    assets.Add("empty", "");
    Node* level = Load(R"({ "nodes": [ { "name": "Level", "scale": [2, 1, 1],
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "empty" } ] } } ] } ] })");
    Env().Set("level", Value(level));
    Run("LuaCall.ActiveComp(level, 'FwLuaRun', false); LuaCall.SetTag(level, 'Hero'); LuaCall.SetFlipX(level)");
    EXPECT_FALSE(level->GetComponent<FwLuaRun>()->GetEnabled());
    EXPECT_EQ(Run("return LuaCall.GetTag(level)").AsString(), "Hero");
    EXPECT_FLOAT_EQ(level->GetTransform()->GetLocalScale().x, -2);

    struct LerpCase {
        double a, b, t, want;
    };
    for (LerpCase c : {LerpCase{0, 10, 0.25, 2.5}, {0, 10, -1, 0}, {0, 10, 7, 10}, {4, 2, 0.5, 3}}) {
        Env().Set("t", Value(c.t));
        EXPECT_DOUBLE_EQ(Run("return LuaCall.Lerp(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ", t)").AsNumber(),
                         c.want);
    }
    EXPECT_DOUBLE_EQ(Run("return LuaCall.Lerp(0, 10, 0/0)").AsNumber(), 0);  // NaN counts as 0

    Frames(6);
    double before = Run("return LuaCall.GetTime()").AsNumber();
    Run("LuaCall.SetTimeScale(0)");
    Frames(6);
    EXPECT_DOUBLE_EQ(Run("return LuaCall.GetTime()").AsNumber(), before);  // frozen
    Run("LuaCall.SetTimeScale(1)");
}

}  // namespace
}  // namespace luacall_test
