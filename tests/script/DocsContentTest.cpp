// Content written from docs/content-format.md alone (fixtures/docs_level): injection, the
// order of lifecycle functions, tasks, globals and script errors, as the documentation says.
#include "ScriptWorld.h"

namespace script_test {
namespace {

using DocsContentTest = ScriptWorld;

TEST_F(DocsContentTest, LevelBehavesAsDocumented) {
    auto text = assets.Folder().ReadFile("docs_level/level.scene.json");
    ASSERT_TRUE(text);
    Node* globals = Load(*text, "docs_level/level.scene.json");
    ASSERT_TRUE(globals);
    Frames(61);
    Object::Destroy(World::Get().Scenes().FindActive("Level"));
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{
                  "DOC awake Hero_FGO Coin_FGO Enemy_FGO eye=nil say=nil",
                  "DOC start coins=3 dic=Hero_FGO",
                  "DOC enemy start ready=true eye=Eye_FGO describe=nil",
                  "DOC update 1 at 15",
                  "DOC update 2 at 30",
                  "DOC task tick at 30",  // a component's update comes before its tasks
                  "DOC update 3 at 45",
                  "DOC update 4 at 60",
                  "DOC task tick at 60",
                  "DOC level gone, registered=nil",
              }),
              Lines("DOC"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("FwLuaRun on 'Broken' script: [broken] broken:3: attempt to index a nil value", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1].rfind("bad_global:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("LuaGlobal Error>> -- A global script with a mistake", 0), 0u) << errors[2];
}

}  // namespace
}  // namespace script_test
