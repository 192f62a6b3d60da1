// Messages and the message center: building from dictionaries, copying, the indexer, and
// dispatch over the live listener list.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "boot/Message.h"
#include "services/MessageCenter.h"
#include "boot/MsgType.h"

namespace services_test {
namespace {

using engine::Value;
using engine::ValueMap;

// The center is a singleton, so listeners added here live on it and not on the fixture.
class MessageCenterTest : public ServicesTest {
protected:
    MessageCenter& center() { return MessageCenter::Instance(); }
    std::vector<std::string> calls;
};

TEST_F(MessageCenterTest, MessageTakesDictionariesInOrderAndSkipsOtherParams) {
    // "a" is set to 1 and then to 3, "b" comes from the first dictionary alone, and the string
    // between them is logged and passed over.
    Message m("M", Value("me"), Value(5),
              {Value(ValueMap{{"a", Value(1)}, {"b", Value(2)}}), Value("not a dictionary"), Value(ValueMap{{"a", Value(3)}})});
    EXPECT_EQ(m.Get("a").AsInt(), 3);  // the later dictionary wins
    EXPECT_EQ(m["b"].AsInt(), 2);
    EXPECT_TRUE(m["missing"].IsNil());
    EXPECT_TRUE(log->Contains("Warning: Message dicParam Type Is Not Dictionary. Type: string"));

    Message copy(m);
    // Changes the original after the copy was made; the copy must still read 3.
    m.Set("a", Value(9));
    EXPECT_EQ(copy.Name(), "M");
    EXPECT_EQ(copy.Sender().AsString(), "me");
    EXPECT_EQ(copy["a"].AsInt(), 3);  // a copy, not a view

    Message empty("E", Value(), Value());
    EXPECT_TRUE(empty["a"].IsNil());
    EXPECT_EQ(empty.begin(), empty.end());
    empty.Remove("a");  // nothing to remove: no error
    empty.Add("k", Value("v"));
    // Adding an existing key replaces its value, so one pair is left with "w".
    empty.Add("k", Value("w"));
    std::vector<std::string> pairs;
    for (const auto& [k, v] : empty) pairs.push_back(k + "=" + v.AsString());
    EXPECT_EQ(pairs, std::vector<std::string>{"k=w"});
}

TEST_F(MessageCenterTest, ListenersAreAddedOnceAndCalledOverTheLiveList) {
    MessageEvent late([this](Message* m) { calls.push_back("late:" + m->Name()); });
    MessageEvent second([this](Message*) { calls.push_back("second"); });
    // Captures `late` and `second` by reference, so both are declared before it.
    MessageEvent first([&](Message* m) {
        calls.push_back("first:" + m->Get("k").AsString());
        center().AddListener(MsgType::HTTP_LOADER, late);      // added during: called by this dispatch
        center().RemoveListener(MsgType::HTTP_LOADER, second);  // removed before its turn: not called
    });
    center().AddListener(MsgType::HTTP_LOADER, first);
    center().AddListener(MsgType::HTTP_LOADER, first);
    center().AddListener(MsgType::HTTP_LOADER, second);
    // Two and not three: the repeated add of `first` is ignored. The enum value and its name as a
    // string lead to the same list.
    EXPECT_EQ(center().ListenerCount("HTTP_LOADER"), 2u);
    center().SendMessage("HTTP_LOADER", Value(), Value(), {Value(ValueMap{{"k", Value("v")}})});
    // While `first` runs at index 0 the list grows to first, second, late and then shrinks to
    // first, late. Index 1 is now `late`, which is called in this same dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:v", "late:HTTP_LOADER"}));

    center().RemoveListener("HTTP_LOADER", first);
    center().RemoveListener("HTTP_LOADER", late);
    EXPECT_EQ(center().ListenerCount("HTTP_LOADER"), 0u);
    calls.clear();
    // Sending with no listeners left is not an error.
    Message("HTTP_LOADER", Value(), Value()).Send();
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageCenterTest, ListenerThatClearsEverythingEndsTheDispatchSafely) {
    center().AddListener("Bye", MessageEvent([this](Message*) {
        calls.push_back("a");
        center().RemoveAllListener();
    }));
    center().AddListener("Bye", MessageEvent([this](Message*) { calls.push_back("b"); }));
    center().SendMessage("Bye", Value(), Value());
    // RemoveListener edits the list being walked, but RemoveAllListener only detaches it from the
    // center, so "b" still gets its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // the list it walks stays alive
    EXPECT_EQ(center().ListenerCount("Bye"), 0u);
}

}  // namespace
}  // namespace services_test
