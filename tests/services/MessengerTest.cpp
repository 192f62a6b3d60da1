// The typed messenger: modes, the signature rules and their messages, listener order and
// removal, value-returning listeners, MessengerBehaviour and the scripts' LuaMessenger.
#include <functional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Node.h"
#include "engine/lua/LuaError.h"
#include "services/Messenger.h"
#include "services/MessengerBehaviour.h"

namespace services_test {
namespace {

using StringCb = Messenger<std::string>::Callback;
using IntCb = Messenger<int>::Callback;

// Listeners append to `calls`, so one comparison checks who ran, in what order and with which
// arguments.
class MessengerTest : public ServicesTest {
protected:
    // The message of the exception fn throws ("" and a failure when none).
    template <class E>
    static std::string ErrorOf(const std::function<void()>& fn) {
        // Catches only E. An exception of another type passes through and fails the test, so the
        // kind of exception is checked along with its text.
        try {
            fn();
        } catch (const E& e) {
            return e.what();
        }
        ADD_FAILURE() << "no exception";
        return "";
    }
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, BroadcastWithoutListenersDependsOnTheMode) {
    Messenger<>::Broadcast("Nobody");  // default: nothing happens
    Messenger<int>::Broadcast("Nobody", 1, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_EQ(ErrorOf<MessengerInternal::BroadcastException>(
                  [] { Messenger<>::Broadcast("Nobody", MessengerMode::REQUIRE_LISTENER); }),
              "Broadcasting message Nobody but no listener found.");
    // A global that applies to broadcasts naming no mode, whatever their argument types: the same
    // kind of call that did nothing above now throws.
    MessengerInternal::DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;
    EXPECT_EQ(ErrorOf<MessengerInternal::BroadcastException>([] { Messenger<std::string>::Broadcast("Nobody", "x"); }),
              "Broadcasting message Nobody but no listener found.");
}

TEST_F(MessengerTest, SignatureRulesRaiseTheirMessages) {
    StringCb onString([](std::string) {});
    // Fixes the signature of "Step" as one string; the cases below, apart from "Unknown", clash
    // with it.
    Messenger<std::string>::AddListener("Step", onString);
    struct Case {
        const char* what;
        std::function<void()> fn;
        const char* message;
    };
    // The messages spell out the signatures: "Callback" for listeners without a result, "Func"
    // with the result type last for those that return one. Removing from an event that has no
    // entry gets a message of its own, separate from the type mismatch.
    const std::vector<Case> listenerCases = {
        {"add int to string listeners", [] { Messenger<int>::AddListener("Step", IntCb([](int) {})); },
         "Attempting to add listener with inconsistent signature for event type Step. Current listeners have type "
         "Callback<string> and listener being added has type Callback<int>"},
        {"add a value-returning one", [] { Messenger<std::string>::AddListener<bool>("Step", [](std::string) { return true; }); },
         "Attempting to add listener with inconsistent signature for event type Step. Current listeners have type "
         "Callback<string> and listener being added has type Func<string, bool>"},
        {"remove from an unknown type", [] { Messenger<>::RemoveListener("Unknown", Messenger<>::Callback([] {})); },
         "Attempting to remove listener for type Unknown but Messenger doesn't know about this event type."},
        {"remove another type", [] { Messenger<float, int>::RemoveListener("Step", Messenger<float, int>::Callback([](float, int) {})); },
         "Attempting to remove listener with inconsistent signature for event type Step. Current listeners have type "
         "Callback<string> and listener being removed has type Callback<float, int>"},
    };
    // Every case is refused and leaves the listeners alone, so the cases share one registration
    // and do not depend on their order.
    for (const Case& c : listenerCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf<MessengerInternal::ListenerException>(c.fn), c.message);
    }
    EXPECT_EQ(ErrorOf<MessengerInternal::BroadcastException>([] { Messenger<int>::Broadcast("Step", 3); }),
              "Broadcasting message Step but listeners have a different signature than the broadcaster.");
    // The argument type matches here, but the result type is part of the signature, so asking for
    // bool results from plain listeners is refused too.
    EXPECT_EQ(ErrorOf<MessengerInternal::BroadcastException>(
                  [] { Messenger<std::string>::Broadcast<bool>("Step", "x", [](bool) {}); }),
              "Broadcasting message Step but listeners have a different signature than the broadcaster.");
}

TEST_F(MessengerTest, ListenersRunInOrderTwiceWhenAddedTwiceAndRemovalTakesTheLast) {
    Messenger<std::string, int>::Callback a([this](std::string s, int n) { calls.push_back("a" + s + std::to_string(n)); });
    Messenger<std::string, int>::Callback b([this](std::string s, int n) { calls.push_back("b" + s + std::to_string(n)); });
    // Adding does not look for duplicates: the list becomes a, b, a and each entry is called.
    for (auto* cb : {&a, &b, &a}) Messenger<std::string, int>::AddListener("Pair", *cb);
    Messenger<std::string, int>::Broadcast("Pair", "x", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ax1", "bx1", "ax1"}));
    calls.clear();
    Messenger<std::string, int>::RemoveListener("Pair", a);  // the last occurrence
    Messenger<std::string, int>::Broadcast("Pair", "y", 2);
    // From a, b, a the last entry goes, leaving a, b. Had the first one gone, the order would be
    // "by2", "ay2".
    EXPECT_EQ(calls, (std::vector<std::string>{"ay2", "by2"}));
    Messenger<std::string, int>::RemoveListener("Pair", a);
    Messenger<std::string, int>::RemoveListener("Pair", b);
    EXPECT_EQ(MessengerInternal::Find("Pair"), nullptr);  // the last one took the type with it
    Messenger<int>::AddListener("Pair", IntCb([](int) {}));  // so another signature is welcome now
}

TEST_F(MessengerTest, BroadcastCallsTheListenersItStartedWith) {
    Messenger<>::Callback late([this] { calls.push_back("late"); });
    Messenger<>::Callback second([this] { calls.push_back("second"); });
    // Changes the listeners from inside the broadcast: it adds `late` and removes `second`, which
    // has not run yet.
    Messenger<>::Callback first([this, &late, &second] {
        calls.push_back("first");
        Messenger<>::AddListener("Snap", late);
        Messenger<>::RemoveListener("Snap", second);
    });
    Messenger<>::AddListener("Snap", first);
    Messenger<>::AddListener("Snap", second);
    Messenger<>::Broadcast("Snap");
    // The opposite of MessageCenter: the broadcast works on the listeners as they were at the
    // start, so `second` still runs and `late` does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(MessengerTest, ValueReturningListenersHandEachResultOnInOrder) {
    // The type argument of AddListener is the result type, so these listeners return int. It has
    // to match the one given to Broadcast.
    Messenger<int, int, int>::AddListener<int>("Sum", [](int a, int b, int c) { return a + b + c; });
    Messenger<int, int, int>::AddListener<int>("Sum", [](int a, int b, int c) { return a * b * c; });
    std::vector<int> results;
    Messenger<int, int, int>::Broadcast<int>("Sum", 2, 3, 4, [&](int r) { results.push_back(r); });
    // The handler runs once per listener in the order they were added: 2 + 3 + 4 = 9, then 2 * 3 *
    // 4 = 24. Results are not combined.
    EXPECT_EQ(results, (std::vector<int>{9, 24}));
    // A broadcast without a result handler does not match listeners that return a value, even with
    // the same arguments.
    EXPECT_EQ(ErrorOf<MessengerInternal::BroadcastException>([] { Messenger<int, int, int>::Broadcast("Sum", 1, 2, 3); }),
              "Broadcasting message Sum but listeners have a different signature than the broadcaster.");
}

TEST_F(MessengerTest, BehaviourBroadcastsItsFieldsWithTheMatchingArgumentType) {
    engine::Node* node = engine::Node::Create("Trigger");
    auto* b = node->AddComponent<MessengerBehaviour>();
    // The fields serve as defaults: a call that names no event uses eventType, and one that gives
    // no value uses stringArg or doubleArg.
    b->eventType = "Beh";
    b->stringArg = "s";
    b->doubleArg = 2.5;
    Messenger<std::string>::AddListener("Beh", StringCb([this](std::string s) { calls.push_back("str:" + s); }));
    Messenger<std::string>::AddListener("Other", StringCb([this](std::string s) { calls.push_back("other:" + s); }));
    b->BroadcastWithString();
    // Replaces only the value; the event is still "Beh".
    b->Broadcast(std::string("given"));
    // A single string given to BroadcastWithString names the event, not the value, which still
    // comes from stringArg. The next call gives both.
    b->BroadcastWithString("Other");
    b->BroadcastWithString("Other", "t");
    EXPECT_EQ(calls, (std::vector<std::string>{"str:s", "str:given", "other:s", "other:t"}));
    calls.clear();
    // A new event name is needed because "Beh" already has string listeners and would refuse one
    // that takes a double.
    b->eventType = "BehD";
    Messenger<double>::AddListener("BehD", Messenger<double>::Callback([this](double d) { calls.push_back(std::to_string(d)); }));
    b->BroadcastWithDouble();
    b->Broadcast(1.0);
    node->SendMessage("BroadcastWithDouble");  // as an animation event calls it, by name
    // std::to_string writes six decimals, so 2.5 becomes "2.500000". The last entry shows that the
    // call by name also reads doubleArg.
    EXPECT_EQ(calls, (std::vector<std::string>{"2.500000", "1.000000", "2.500000"}));
}

}  // namespace
}  // namespace services_test
