// The injection pass: which child nodes a script table gets, under which names.
#include "ScriptWorld.h"

#include "engine/lua/LuaTable.h"
#include "script/FwLuaRun.h"
#include "script/LuaScript.h"

namespace script_test {
namespace {

class InjectionTest : public ScriptWorld {
protected:
    // The value of the table key as a node name ("" when it is not a node's placement handle).
    static std::string BoundNode(LuaTable& table, std::string_view key) {
        auto* t = table.RawGet(key).As<Transform>();
        return t ? t->GetNode()->GetName() : "";
    }
    int64_t KeyCount(const std::shared_ptr<ScriptTable>& table) {
        auto count = Env().DoString("return function(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end", "count");
        const Value arg(table);
        return count.AsFunction()->Call(std::span<const Value>(&arg, 1)).AsInt();
    }
};

// Suffixes, trimming and the nesting rule, for both components.
TEST_F(InjectionTest, EachComponentBindsItsSuffixesAndHonoursItsNestingRule) {
    assets.Add("empty", "");
    const char* tree = R"(
      "children": [
        { "name": " Btn_FGO " },
        { "name": "Title_FTxt" },
        { "name": "Ok_FBtn" },
        { "name": "Plain" },
        { "name": "Deep", "children": [ { "name": "Icon_FGO" } ] },
        { "name": "Sub_FGO", "components": [ { "type": "FwLuaRun" } ],
          "children": [ { "name": "Inner_FGO" } ] }
      ])";
    Node* fw = Load(std::string(R"({ "nodes": [ { "name": "Root",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "empty" } ] } } ],)") +
                    tree + "}]}");
    LuaTable& t = *fw->GetComponent<FwLuaRun>()->ScriptEnv();
    struct Case {
        const char* key;
        const char* node;  // "" = not bound
    };
    for (Case c : std::vector<Case>{{"Btn", " Btn_FGO "}, {"Icon", "Icon_FGO"}, {"Sub", "Sub_FGO"},
                                    {"Inner", ""}, {"Title", ""}, {"Ok", ""}, {"Plain", ""}})
        EXPECT_EQ(BoundNode(t, c.key), c.node) << "FwLuaRun " << c.key;
    auto dic = t.RawGet("TransDic").AsTable();
    ASSERT_TRUE(dic);
    EXPECT_EQ(KeyCount(dic), 3);
    EXPECT_EQ(dic->Get("Btn"), t.RawGet("Btn"));

    Node* ls = Load(std::string(R"({ "nodes": [ { "name": "Window",
        "components": [ { "type": "LuaScript", "fields": { "runScript": { "asset": "empty" } } } ],)") +
                    tree + "}]}");
    LuaTable& u = *ls->GetComponent<LuaScript>()->ScriptEnv();
    for (Case c : std::vector<Case>{{"Btn", " Btn_FGO "}, {"Title", "Title_FTxt"}, {"Ok", "Ok_FBtn"},
                                    {"Icon", "Icon_FGO"}, {"Sub", "Sub_FGO"}, {"Inner", "Inner_FGO"}, {"Plain", ""}})
        EXPECT_EQ(BoundNode(u, c.key), c.node) << "LuaScript " << c.key;
    // A placement handle, not the label or any other component.
    EXPECT_TRUE(u.RawGet("Title").As<Transform>());
    EXPECT_TRUE(u.RawGet("TransformDic").AsTable());
    EXPECT_TRUE(u.RawGet("TransDic").IsNil());
    EXPECT_TRUE(Errors().empty());
}

// The first node in depth-first order keeps a duplicated name; one error line per duplicate.
TEST_F(InjectionTest, DuplicateNamesKeepTheFirstInDepthFirstOrder) {
    assets.Add("empty", "");
    Node* root = Load(R"({ "nodes": [ { "name": "Root",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "empty" } ] } } ],
        "children": [
          { "name": "A", "children": [ { "name": "Star_FGO", "tag": "first" } ] },
          { "name": "Star_FGO", "tag": "second" }
        ] } ] })");
    LuaTable& t = *root->GetComponent<FwLuaRun>()->ScriptEnv();
    auto* star = t.RawGet("Star").As<Transform>();
    ASSERT_TRUE(star);
    EXPECT_EQ(star->GetNode()->GetTag(), "first");
    EXPECT_EQ(log->Count("Lua Auto InJection Has The Same Name Star"), 1u);
}

// A rerun binds nodes named since; names of an earlier pass stay even when their node is gone.
TEST_F(InjectionTest, ReinjectionBindsNewNodesAndKeepsEarlierNames) {
    assets.Add("empty", "");
    Node* root = Load(R"({ "nodes": [ { "name": "Root",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "empty" } ] } } ],
        "children": [ { "name": "Old_FGO" } ] } ] })");
    auto* run = root->GetComponent<FwLuaRun>();
    Node* added = Node::Create("item", root->GetTransform());
    added->SetName("Item_FGO");
    root->GetChild(0)->SetName("Renamed");
    run->Inject();
    LuaTable& t = *run->ScriptEnv();
    EXPECT_EQ(BoundNode(t, "Item"), "Item_FGO");
    EXPECT_EQ(BoundNode(t, "Old"), "Renamed");
    auto dic = t.RawGet("TransDic").AsTable();
    EXPECT_EQ(KeyCount(dic), 1);
    EXPECT_FALSE(dic->Get("Item").IsNil());
}

}  // namespace
}  // namespace script_test
