// A script component drives the bus, the messenger and the timers through the binding, as
// level scripts do, and leaves nothing behind when its node goes.
#include <fstream>
#include <sstream>
#include <string>

#include "ServicesFixture.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Node.h"
#include "script/FwLuaRun.h"
#include "services/Messenger.h"
#include "services/Timer.h"

namespace services_test {
namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(SPROUT_TEST_DIR) + "/scripts/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ScriptComponentTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        script = std::make_unique<engine::TextAsset>("ServiceProbe.lua", ReadFixture("ServiceProbe.lua"));
        ASSERT_FALSE(script->GetText().empty());
        auto node = engine::Node::CreateDetached("Level");
        run = node->AddComponent<FwLuaRun>();
        run->luaScripts.emplace_back(script.get());
        level = engine::Node::Attach(std::move(node), nullptr);
    }
    // What the script heard since the last look.
    std::string Heard() {
        auto heard = run->GetTable()->Get("heard").AsTable();
        std::string out;
        for (int64_t i = 1; i <= heard->Length(); ++i) out += (i > 1 ? "," : "") + heard->GetIndex(i).AsString();
        run->GetTable()->Set("heard", Value(lua().NewTable()));
        return out;
    }
    using Value = engine::Value;
    std::unique_ptr<engine::TextAsset> script;
    engine::Node* level = nullptr;
    FwLuaRun* run = nullptr;
};

TEST_F(ScriptComponentTest, ScriptUsesBusMessengerAndTimersAndDropsThemWhenDestroyed) {
    ASSERT_NE(run->GetTable(), nullptr);
    const EventMgr::List* pings = bus().ListenersOf("EvtPing");
    ASSERT_NE(pings, nullptr);
    EXPECT_EQ(pings->size(), 1u);

    std::vector<std::string> native;
    bus().Reg("EvtB", EventHandlerDelegate([&](EvtParam& p) { native.push_back(p.data.AsString()); }), Value());
    bus().Send("EvtPing", "reply");  // the script answers on another event
    run->OnAnimEvt("jump");           // an animation event reaches the bus as "EvtAnimEvt"
    Messenger<std::string>::Broadcast("Say", "hello");
    EXPECT_EQ(Heard(), "ping:reply:true,anim:jump,say:hello");
    EXPECT_EQ(native, std::vector<std::string>{"from script"});

    Frames(3);  // 0.3 s: the 0.25 s timer ran once
    EXPECT_EQ(Heard(), "tick:true");
    lua().DoString("StopForever()", "test", run->ScriptEnv());
    Frames(10);  // 1.3 s: the two runs of the 0.5 s timer, nothing more
    EXPECT_EQ(Heard(), "tick:true,tick:true");
    EXPECT_TRUE(Timer::Instance()->Tasks().empty());

    Timer::Instance()->AddTimerTask(0.5f, ActionEx::FromScript(run->GetTable()->Get("OnTick").AsFunction()),
                                    Value(std::shared_ptr<engine::ScriptTable>(run->GetTable())), -1);
    engine::Object::Destroy(level);
    Frames(1);
    EXPECT_EQ(pings->size(), 0u);
    EXPECT_TRUE(Timer::Instance()->Tasks().empty());
    EXPECT_EQ(MessengerInternal::Find("Say"), nullptr);
    bus().Send("EvtPing", "late");
    Messenger<std::string>::Broadcast("Say", "late");
}

}  // namespace
}  // namespace services_test
