// A level script drives the facade from a real script component, as content does.
#include "LuaCallWorld.h"

#include "engine/core/Transform.h"
#include "engine/lua/LuaTable.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "script/FwLuaRun.h"
#include "content/AssetManager.h"
#include "services/EventMgr.h"

namespace luacall_test {
namespace {

// The script keeps a Lua table named log and appends an entry for what happens to it. Joining the
// entries into one string lets a test compare both the events and their order at once.
class LuaCallScriptTest : public LuaCallWorld {
protected:
    // Counts from 1 because Lua arrays do. If the script has no log table the loop is skipped and
    // the result is an empty string.
    std::string Log(FwLuaRun* run) {
        auto log = run->GetTable()->Get("log").AsTable();
        std::string out;
        for (int64_t i = 1; log && i <= log->Length(); ++i) out += (i > 1 ? "," : "") + log->GetIndex(i).AsString();
        return out;
    }
};

TEST_F(LuaCallScriptTest, ALevelScriptWiresItsNodesAndCleansUp) {
    // The click sound's bundle is known to have no such clip: a silent click, not an error.
    AssetManager::Instance()->BuildBundleCacheData("hall/sound/com").Cache["ui_click"];
    Node* level = Load(R"({ "nodes": [ { "name": "Level",
        "components": [ { "type": "FwLuaRun", "fields": { "luaScripts": [ { "asset": "Level.lua" } ] } } ],
        "children": [
          { "name": "Title", "components": [ { "type": "Text" } ] },
          { "name": "Play_FGO", "components": [ { "type": "Button" } ] },
          { "name": "Item_FGO", "position": [1, 1, 0] },
          { "name": "Slot_FGO", "position": [4, 0, 0] } ] } ] })");
    ASSERT_NE(level, nullptr);
    auto* run = level->GetComponent<FwLuaRun>();
    ASSERT_NE(run->GetTable(), nullptr);
    // No frame has been stepped yet, so the script must have set the title during Load, before its
    // start.
    EXPECT_EQ(level->Find("Title")->GetComponent<Text>()->GetText(), "Level 1");

    Frames(1);  // start
    EXPECT_EQ(Log(run), "cloned:Copy");
    Node* copy = level->Find("Slot_FGO/Copy");
    ASSERT_NE(copy, nullptr);
    // Slot_FGO sits at x 4, so a local x of 0 means the copy lies exactly on its new parent.
    EXPECT_FLOAT_EQ(copy->GetTransform()->GetLocalPosition().x, 0);

    auto* onClick = level->Find("Play_FGO")->GetComponent<Button>()->GetOnClick();
    // No frame runs between the two clicks, so the listener has to be gone as soon as the first
    // Invoke returns.
    onClick->Invoke();
    onClick->Invoke();  // once: the second click finds no listener
    EXPECT_EQ(Log(run), "cloned:Copy,play:Play_FGO,score:10:true");
    // The time counts from the start of the world, so the frame already stepped is part of the 1.1
    // s.
    RunUntil(1.1);
    EXPECT_EQ(Log(run), "cloned:Copy,play:Play_FGO,score:10:true,wrong,tick,tick");
    EXPECT_NEAR(level->Find("Item_FGO")->GetTransform()->GetLocalPosition().x, 0, 1e-4);

    // Fetched before Destroy, because run goes away with the level and the log still has to be
    // read afterwards.
    auto table = run->GetTable();
    Object::Destroy(level);
    Frames(1);
    auto log = table->Get("log").AsTable();
    EXPECT_EQ(log->GetIndex(log->Length()).AsString(), "bye");
    const EventMgr::List* listeners = EventMgr::Instance()->ListenersOf("EvtA");
    EXPECT_TRUE(!listeners || listeners->empty());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
}  // namespace luacall_test
