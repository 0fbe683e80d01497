// A call wired in data (a button's click) that reaches an object already destroyed is counted by
// the engine's destroyed-call check; one that reaches a live object is not.
#include <gtest/gtest.h>

#include "platform/core/destroyed_call_check.h"
#include "platform/core/engine.h"
#include "platform/data/persistent_call.h"

namespace cs {
namespace {

class WiredCallCheck : public ::testing::TestWithParam<bool> {
  protected:
    void TearDown() override {
        DestroyedCallCheck::Enable(false);
        DestroyedCallCheck::Reset();
    }
};

TEST_P(WiredCallCheck, CountsACallToADestroyedTargetOnly) {
    const bool destroyed = GetParam();
    Engine engine(1);
    GameObject* tab = engine.CreateObject("Tab", engine.CreateObject("Tabs"));
    PersistentCall call;
    call.target = tab;
    int calls = 0;
    call.invoke = [&calls] { ++calls; };
    DestroyedCallCheck::Reset();
    DestroyedCallCheck::Enable(true);
    if (destroyed) engine.Destroy(*tab->parent());
    call.Invoke();
    EXPECT_EQ(calls, 1) << "the check counts; it does not change what is called";
    EXPECT_EQ(DestroyedCallCheck::Count(), destroyed ? 1u : 0u);
    EXPECT_EQ(DestroyedCallCheck::FirstReport(),
              destroyed ? "a call wired in data reached an object on /Tabs/Tab" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, WiredCallCheck, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "TargetDestroyed" : "TargetAlive");
                         });

}  // namespace
}  // namespace cs
