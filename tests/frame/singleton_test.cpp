/*
 * Checks how Instance() finds, creates and keeps singleton components, both a plain one (Screen)
 * and a persistent one (Manager). The fixture cases work in the fixture's engine, where Make adds
 * objects and Step runs a frame; cases that destroy something run Step before they look at the
 * result. The last case builds its own engines, because it has to outlive one of them.
 */
#include "frame/singleton.h"

#include <gmock/gmock.h>

#include "support/harness.h"

namespace cs::testing {
namespace {

struct Screen : Singleton<Screen> {};
struct Manager : SingletonPersistent<Manager> {
    int value = 0;
    bool started = false;

  protected:
    void Start() override { started = true; }
};
// A screen that reads the manager as it wakes.
struct Reader : Component {
    bool sawStarted = false;

  protected:
    void Awake() override { sawStarted = Manager::Instance()->started; }
};

using Singletons = EngineTest;

TEST_F(Singletons, LookupWithNoneCreatesOneHiddenInstanceAndKeepsIt) {
    Screen* a = Screen::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Screen::Instance(), a);
    EXPECT_EQ(engine.FindObjectsOfType<Screen>().size(), 1u);
    EXPECT_EQ(a->gameObject().hideFlags(), HideFlags::HideAndDontSave);
}

TEST_F(Singletons, LookupFindsTheFirstActiveOneAndComplainsAboutSeveral) {
    LogCapture capture;
    Screen& first = Make("A")->AddComponent<Screen>();
    Make("B")->AddComponent<Screen>();
    EXPECT_EQ(Screen::Instance(), &first);
    EXPECT_TRUE(capture.Contains("There is more than one Screen in the scene.", LogLevel::Error));
    // Several plain singletons are all kept.
    Step();
    EXPECT_EQ(engine.FindObjectsOfType<Screen>().size(), 2u);
}

TEST_F(Singletons, ADestroyedInstanceCountsAsAbsent) {
    Screen& s = Make("A")->AddComponent<Screen>();
    EXPECT_EQ(Screen::Instance(), &s);
    engine.Destroy(s.gameObject());
    Step();
    Screen* again = Screen::Instance();
    ASSERT_NE(again, nullptr);
    // The name tells the new instance from the old one: the destroyed object was "A", while a
    // created one is named after its type.
    EXPECT_EQ(again->gameObject().name(), "Screen");
}

TEST_F(Singletons, PersistentOneMarksItselfAndDestroysLaterCopies) {
    LogCapture capture;
    GameObject* first = Make("GM");
    Manager& m = first->AddComponent<Manager>();
    EXPECT_TRUE(capture.Contains("setGM (GameObject)DontDestroyOnLoad", LogLevel::Info));
    EXPECT_EQ(first->scene(), &engine.scenes().persistentScene());
    GameObject* copy = Make("GM");
    copy->AddComponent<Manager>();
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<GameObject> c(copy);
    Step();
    EXPECT_FALSE(c);
    EXPECT_EQ(Manager::Instance(), &m);
}

TEST_F(Singletons, PersistentLookupCreatesAHiddenPersistentInstance) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(Manager::Instance(), m);
}

TEST_F(Singletons, APersistentManagerPlacedAfterAScreenHasStartedWhenTheScreenWakes) {
    // Staging lets both components be added before either wakes. The reader comes first in the
    // hierarchy, yet must see a started manager from its Awake; the count of one shows that its
    // lookup created no hidden second.
    GameObject* scene = engine.CreateStaged("Scene");
    Reader& screen = Make("Screen", scene)->AddComponent<Reader>();
    Make("Managers", scene)->AddComponent<Manager>();
    engine.Place(scene, nullptr);
    EXPECT_TRUE(screen.sawStarted);
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
}

TEST(SingletonEngines, AnInstanceOfAnEngineThatIsGoneIsAbsent) {
    Manager* first = nullptr;
    {
        Engine e;
        first = Manager::Instance();
        // The 5 marks the first instance. The second must read 0, the initial value; comparing
        // addresses would prove nothing, as freed memory can be reused.
        first->value = 5;
    }
    Engine e2;
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value, 0);
}

}  // namespace
}  // namespace cs::testing
