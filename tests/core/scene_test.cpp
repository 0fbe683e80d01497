/*
 * Drives the engine's scene manager frame by frame and checks which objects, scenes and
 * notifications are left. The fixture registers builders for two scenes and records sceneLoaded
 * notifications as text, so a test can compare both the objects that exist and the loads that were
 * announced, in order. A load is a request that takes effect during a later Step, so the tests
 * ask, step, then look. Background loads add a middle state, in which a scene is built and kept
 * apart until allowSceneActivation lets it in.
 */
#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

using ::testing::ElementsAre;

// Carries no data; it lets a test count the objects a scene builder made by searching for a type.
struct SceneMarker : Component {};

class Scenes : public EngineTest {
  protected:
    // One entry per notification in order of arrival, such as "Menu:single"; an empty list means
    // that no load was announced.
    std::vector<std::string> loaded;
    void SetUp() override {
        for (const char* name : {"Menu", "Trade"}) {
            // The builder runs long after this loop has ended. Copying the pointer is enough
            // because it points to a string literal, which lives as long as the program.
            engine.scenes().Register(name, [name](Engine& e, Scene&) {
                e.CreateObject(std::string(name) + "Root")->AddComponent<SceneMarker>();
                return true;
            });
        }
        engine.scenes().sceneLoaded.Subscribe([this](const Scene& s, LoadSceneMode m) {
            loaded.push_back(s.name() + (m == LoadSceneMode::Single ? ":single" : ":additive"));
        });
    }
};

TEST_F(Scenes, LoadAtOnceReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.scenes().LoadScene("Menu"));
    // The request was accepted, but the builder has not run yet; the root appears only after the
    // Step below.
    EXPECT_EQ(engine.FindObject("MenuRoot"), nullptr);
    Step();
    ASSERT_NE(engine.FindObject("MenuRoot"), nullptr);
    // A Ref turns false once its object is destroyed, so it can still be tested after the next
    // load, when a raw pointer could not be.
    Ref<GameObject> menu(engine.FindObject("MenuRoot"));
    engine.scenes().LoadScene("Trade");
    Step();
    EXPECT_FALSE(menu);
    EXPECT_NE(engine.FindObject("TradeRoot"), nullptr);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Trade");
    EXPECT_THAT(loaded, ElementsAre("Menu:single", "Trade:single"));
}

TEST_F(Scenes, AdditiveLoadKeepsTheCurrentScene) {
    engine.scenes().LoadScene("Menu");
    Step();
    engine.scenes().LoadScene("Trade", LoadSceneMode::Additive);
    Step();
    EXPECT_NE(engine.FindObject("MenuRoot"), nullptr);
    EXPECT_NE(engine.FindObject("TradeRoot"), nullptr);
    // An additive load adds its objects and is announced, but does not take over as the active
    // scene.
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");
    EXPECT_EQ(loaded.back(), "Trade:additive");
}

TEST_F(Scenes, PersistentAndHiddenObjectsSurviveALoad) {
    GameObject* keep = Make("Keep");
    GameObject* child = Make("Child", keep);
    engine.DontDestroyOnLoad(*child);  // moves the whole root
    GameObject* hidden = Make("Hidden");
    // This object is not passed to DontDestroyOnLoad; its flags alone must carry it through the
    // load.
    hidden->SetHideFlags(HideFlags::HideAndDontSave);
    GameObject* plain = Make("Plain");
    // Taken before the load, while all three objects exist, so that each Ref can report whether
    // its object survived.
    Ref<GameObject> k(keep), h(hidden), p(plain);
    engine.scenes().LoadScene("Menu");
    Step();
    EXPECT_TRUE(k);
    EXPECT_TRUE(h);
    EXPECT_FALSE(p);
    EXPECT_TRUE(keep->activeInHierarchy());
    // Only the child was passed to DontDestroyOnLoad, yet its root is the one found in the
    // persistent scene.
    EXPECT_EQ(keep->scene(), &engine.scenes().persistentScene());
}

TEST_F(Scenes, ObjectsOfTheNewSceneAreAwakeWhenTheNotificationArrives) {
    size_t markers = 0;
    engine.scenes().sceneLoaded.Subscribe(
        [&](const Scene&, LoadSceneMode) { markers = engine.FindObjectsOfType<SceneMarker>().size(); });
    engine.scenes().LoadScene("Menu");
    Step();
    EXPECT_EQ(markers, 1u);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    // With 3 frames, progress climbs over the first three steps. Index 2 is the value after the
    // third step, 0.9, and index 4 shows that two more steps do not move it.
    engine.scenes().SetBackgroundLoadFrames(3);
    auto op = engine.scenes().LoadSceneAsync("Trade");
    ASSERT_TRUE(op);
    // Must be set before the steps: left at its default, the operation activates the scene as soon
    // as it is ready.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.FindObject("TradeRoot"), nullptr);
    op->allowSceneActivation = true;
    // One step is enough to finish once activation is allowed, as the loading frames are already
    // spent.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(engine.FindObject("TradeRoot"), nullptr);
    EXPECT_THAT(loaded, ElementsAre("Trade:single"));
}

TEST_F(Scenes, ABackgroundLoadBuildsItsSceneAtNinetyPercentAndPlacesItWhenAllowed) {
    int builds = 0;
    // Registering "Menu" again replaces the fixture's builder with one that counts its runs, under
    // the same root name.
    engine.scenes().Register("Menu", [&builds](Engine& e, Scene&) {
        ++builds;
        e.CreateObject("MenuRoot")->AddComponent<SceneMarker>();
        return true;
    });
    engine.scenes().SetBackgroundLoadFrames(3);
    auto op = engine.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Step();
    Step();
    // Two of the three frames have passed; the builder runs in the third, the same step that
    // brings progress to 0.9.
    EXPECT_EQ(builds, 0);
    Step();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(builds, 1);
    // Built, waiting: not part of the game yet.
    ASSERT_EQ(engine.scenes().WaitingScenes().size(), 1u);
    Scene* waiting = engine.scenes().WaitingScenes().front();
    EXPECT_EQ(waiting->name(), "Menu");
    ASSERT_EQ(waiting->rootCount(), 1u);
    EXPECT_FALSE(waiting->root(0)->activeInHierarchy());
    // The waiting root can be reached through its scene, but neither the search by name nor the
    // one by type finds it, even with the extra true argument.
    EXPECT_EQ(engine.FindObject("MenuRoot"), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<SceneMarker>(true).empty());
    EXPECT_TRUE(loaded.empty());
    // Extra frames spent waiting, so that a builder run again on each of them would show up in the
    // count below.
    for (int i = 0; i < 4; ++i) Step();
    op->allowSceneActivation = true;
    Step();
    EXPECT_EQ(builds, 1);  // placed as built, not built again
    EXPECT_TRUE(engine.scenes().WaitingScenes().empty());
    GameObject* root = engine.FindObject("MenuRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");
    EXPECT_THAT(loaded, ElementsAre("Menu:single"));
}

TEST_F(Scenes, AWaitingSceneGoesWithTheOthersWhenEverythingIsUnloaded) {
    engine.scenes().SetBackgroundLoadFrames(1);
    auto op = engine.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Step();
    ASSERT_EQ(engine.scenes().WaitingScenes().size(), 1u);
    // Taken while the scene waits, because its root can be reached only through WaitingScenes; it
    // later shows that UnloadAll destroyed the object and did not merely empty the list.
    Ref<GameObject> waiting(engine.scenes().WaitingScenes().front()->root(0));
    ASSERT_TRUE(waiting);
    engine.scenes().UnloadAll();
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(engine.scenes().WaitingScenes().empty());
    // Allowing activation after the unload must not bring the scene back, so the next step
    // announces nothing.
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(loaded.empty());
}

TEST_F(Scenes, ASceneBuiltInTheBackgroundMayAskForAnotherLoad) {
    std::shared_ptr<AsyncOperation> next;
    engine.scenes().Register("Chain", [&next](Engine& e, Scene&) {
        e.CreateObject("ChainRoot");
        // Enough loads to move the list of background loads while this one is being built.
        for (int i = 0; i < 8; ++i) next = e.scenes().LoadSceneAsync("Trade", LoadSceneMode::Additive);
        return true;
    });
    engine.scenes().SetBackgroundLoadFrames(1);
    auto op = engine.scenes().LoadSceneAsync("Chain");
    ASSERT_TRUE(op);
    // With one loading frame and activation not held back, this single step both builds "Chain"
    // and makes it active.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_NE(engine.FindObject("ChainRoot"), nullptr);
    // The eight loads requested during the build are finished by this second step.
    Step();
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(loaded.front(), "Chain:single");
    // One notification for "Chain" plus eight for "Trade": additive loads of the same name are
    // announced separately and not merged.
    EXPECT_EQ(loaded.size(), 9u);
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
    LogCapture capture;
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
    Step();
    // One error for each of the two refused requests. The count is taken after Step, so a refused
    // request must not leave anything behind that logs again.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(Scenes, AProviderSuppliesScenesByName) {
    engine.scenes().SetProvider([](const std::string& name) -> SceneBuilder {
        // An empty builder is how a provider says that it does not know the name; Exists then
        // answers false.
        if (name != "FromData") return {};
        return [](Engine& e, Scene&) {
            e.CreateObject("DataRoot");
            return true;
        };
    });
    EXPECT_TRUE(engine.scenes().Exists("FromData"));
    EXPECT_FALSE(engine.scenes().Exists("Other"));
    // "FromData" was never registered, so the builder for this load can come only from the
    // provider.
    engine.scenes().LoadScene("FromData");
    Step();
    EXPECT_NE(engine.FindObject("DataRoot"), nullptr);
}

TEST_F(Scenes, AFailedBuildLeavesNothingHalfMade) {
    LogCapture capture;
    engine.scenes().Register("Broken", [](Engine& e, Scene&) {
        // Made before the builder reports failure, so there is something to clear away.
        e.CreateObject("Half");
        return false;
    });
    engine.scenes().LoadScene("Broken");
    Step();
    EXPECT_EQ(engine.FindObject("Half"), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring("Broken"));
    // Even when the first load of all fails, there is still an active scene, and the Make below
    // can create objects.
    EXPECT_NE(engine.scenes().activeScene(), nullptr);
    Make("StillWorks");
}

TEST_F(Scenes, AFailedBuildKeepsTheScenesItWouldHaveReplaced) {
    LogCapture capture;
    engine.scenes().Register("Broken", [](Engine& e, Scene&) {
        e.CreateObject("Half");
        return false;
    });
    engine.scenes().LoadScene("Menu");
    Step();
    Ref<GameObject> menu(engine.FindObject("MenuRoot"));
    ASSERT_TRUE(menu);
    engine.scenes().LoadScene("Broken");
    Step();
    // The result of the build decides whether the old scene is replaced, so a builder that returns
    // false leaves "Menu" untouched and awake.
    EXPECT_TRUE(menu);
    EXPECT_TRUE(menu->activeInHierarchy());
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Menu");
    EXPECT_EQ(engine.FindObject("Half"), nullptr);
    // The game goes on from there.
    engine.scenes().LoadScene("Trade");
    Step();
    EXPECT_FALSE(menu);
    // "Broken" is missing between the two entries because a failed load is not announced.
    EXPECT_THAT(loaded, ElementsAre("Menu:single", "Trade:single"));
}

TEST_F(Scenes, ABackgroundLoadThatCannotBeBuiltEndsAsFailed) {
    LogCapture capture;
    engine.scenes().Register("Broken", [](Engine&, Scene&) { return false; });
    engine.scenes().SetBackgroundLoadFrames(1);
    auto op = engine.scenes().LoadSceneAsync("Broken");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Step();
    // The build has no more frames to wait for, but while activation is held back the operation
    // reports neither an end nor a failure.
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(op->failed());
    op->allowSceneActivation = true;
    Step();
    // A failed operation also counts as done, so code that waits on isDone must check failed to
    // tell the outcomes apart.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(capture.ContainsSubstring("Broken"));
}

TEST_F(Scenes, ABackgroundLoadThatActivatesIsNotFailed) {
    engine.scenes().SetBackgroundLoadFrames(1);
    auto op = engine.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_THAT(loaded, ElementsAre("Menu:single"));
}

}  // namespace
}  // namespace cs::testing
