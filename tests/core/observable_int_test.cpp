/*
 * Checks an integer that tells its listeners about changes and remembers its previous value.
 * During notification the previous value is still the old one; once the write is complete it
 * equals the new one. The fixture cases add owners whose destruction ends their subscriptions, and
 * named values shared through the engine's assets.
 */
#include "platform/core/observable_int.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

TEST(ObservableInt, PreviousValueIsTheOldOneWhileListenersRunAndTheNewOneAfter) {
    ObservableInt v(10);
    std::vector<std::tuple<int, int, int>> seen;  // argument, Value, PreviousValue
    v.OnValueChanged.Subscribe([&](int arg) { seen.emplace_back(arg, v.Value(), v.PreviousValue()); });
    // A second identical listener shows that the previous value is not moved on between listeners.
    v.OnValueChanged.Subscribe([&](int arg) { seen.emplace_back(arg, v.Value(), v.PreviousValue()); });
    v.SetValue(25);
    EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{25, 25, 10}, {25, 25, 10}}));
    EXPECT_EQ(v.PreviousValue(), 25);
    v.SetValue(7);
    EXPECT_EQ(std::get<2>(seen.back()), 25);
    EXPECT_EQ(v.PreviousValue(), 7);
}

TEST(ObservableInt, WritingTheSameValueDoesNotNotify) {
    ObservableInt v(3);
    int calls = 0;
    v.OnValueChanged.Subscribe([&](int) { ++calls; });
    v.SetValue(3);
    EXPECT_EQ(calls, 0);
    v.SetValue(4);
    // This repeat is silent, so of the three writes only the step from 3 to 4 notifies.
    v.SetValue(4);
    EXPECT_EQ(calls, 1);
}

TEST(ObservableInt, AListenerThatChangesTheValueLeavesBothInAgreement) {
    ObservableInt v(0);
    v.OnValueChanged.Subscribe([&](int arg) {
        // Writing 500 notifies with 500, and the nested write of 100 notifies again; 100 is not
        // above the limit, so the recursion ends there. When the outer write then finishes, the
        // previous value must settle at 100, not 500.
        if (arg > 100) v.SetValue(100);
    });
    v.SetValue(500);
    EXPECT_EQ(v.Value(), 100);
    EXPECT_EQ(v.PreviousValue(), 100);
}

using ObservableIntListeners = EngineTest;

TEST_F(ObservableIntListeners, UnsubscribedAndDestroyedOwnersAreNotCalled) {
    ObservableInt v;
    std::vector<std::string> calls;
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Component& ca = a->AddComponent<Recorder>(log, "a");
    Component& cb = b->AddComponent<Recorder>(log, "b");
    v.OnValueChanged.Subscribe(ca, [&](int) { calls.push_back("a"); });
    ListenerId idB = v.OnValueChanged.Subscribe(cb, [&](int) { calls.push_back("b"); });
    v.SetValue(1);
    // The two subscriptions end in different ways, "b" by id and "a" by the death of its owner,
    // which needs the Step below. The write of 2 therefore reaches nobody.
    v.OnValueChanged.Unsubscribe(idB);
    engine.Destroy(*a);
    Step();
    v.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v.OnValueChanged.Count(), 0u);
}

TEST_F(ObservableIntListeners, SharedValuesWithOneNameAreOneInstance) {
    auto coin = SharedInt(engine.assets(), "Coin");
    coin->SetValue(5);
    // Compares pointers: a second request for the name returns the same object, with the 5 already
    // in it.
    EXPECT_EQ(SharedInt(engine.assets(), "Coin"), coin);
    EXPECT_EQ(engine.assets().Find<ObservableInt>("Coin")->Value(), 5);
    EXPECT_NE(SharedInt(engine.assets(), "Gems"), coin);
}

}  // namespace
}  // namespace cs::testing
