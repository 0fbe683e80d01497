/*
 * Pins down how an event treats its listeners: they run in subscription order, each subscription
 * is removed by its own id, and a subscription bound to a component ends with that component or on
 * request. Cases that need an owner build it in the fixture's engine and step a frame, since
 * destruction is deferred. The last case uses its own engine and hands it work from a second
 * thread.
 */
#include "platform/core/event.h"

#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;

struct Listener : Component {};

using Events = EngineTest;

TEST_F(Events, ListenersRunInOrderAndTheSameOneTwiceRunsTwice) {
    Event<int> e;
    std::vector<std::string> calls;
    auto twice = [&](int v) { calls.push_back("t" + std::to_string(v)); };
    e.Subscribe(twice);
    e.Subscribe([&](int v) { calls.push_back("o" + std::to_string(v)); });
    e.Subscribe(twice);
    e.Invoke(7);
    EXPECT_THAT(calls, ElementsAre("t7", "o7", "t7"));
}

TEST_F(Events, UnsubscribeRemovesOnlyThatSubscription) {
    Event<> e;
    int a = 0, b = 0;
    ListenerId first = e.Subscribe([&] { ++a; });
    e.Subscribe([&] { ++b; });
    e.Unsubscribe(first);
    e.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(Events, ListenerBoundToADestroyedComponentIsNeverCalled) {
    Event<> e;
    auto& owner = Make("L")->AddComponent<Listener>();
    int calls = 0;
    e.Subscribe(owner, [&] { ++calls; });
    e.Invoke();
    // Destroy only queues the object; the Step below removes it, so the second Invoke meets a dead
    // owner and calls stays at 1.
    engine.Destroy(owner.gameObject());
    Step();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
}

TEST_F(Events, UnsubscribeAllOfAnOwner) {
    Event<> e;
    auto& owner = Make("L")->AddComponent<Listener>();
    int calls = 0;
    e.Subscribe(owner, [&] { ++calls; });
    e.Subscribe(owner, [&] { ++calls; });
    // Adds 10 instead of 1 so the total tells who ran: a surviving owned listener would make it 11
    // or 12.
    e.Subscribe([&] { calls += 10; });
    e.UnsubscribeAll(owner);
    e.Invoke();
    EXPECT_EQ(calls, 10);
}

TEST_F(Events, ChangesDuringACallTakeEffectSafely) {
    Event<> e;
    std::vector<int> calls;
    // Declared before the first listener, which captures it by reference and reads the id only
    // when invoked, after it has been assigned.
    ListenerId second = 0;
    e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(second);
        e.Subscribe([&] { calls.push_back(3); });
    });
    second = e.Subscribe([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_THAT(calls, ElementsAre(1));
    // The listener added by the first call now runs, while the one added during this call waits
    // for the next, hence a single 3.
    e.Invoke();
    EXPECT_THAT(calls, ElementsAre(1, 1, 3));
}

TEST(MainThreadQueueTest, PostedWorkRunsAtTheStartOfTheNextFrameInOrder) {
    Engine engine;
    std::vector<int> order;
    std::thread worker([&] {
        // i is captured by value because the posted work runs after the loop, and the worker, have
        // ended.
        for (int i = 0; i < 3; ++i) engine.mainThread().Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    engine.Step(kFrame);
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
}

}  // namespace
}  // namespace cs::testing
