// The opening sequence against a graph that names every event it receives as its state: the
// stacking order, the first tap, the turn, the throw and its guards, the end of a run and the
// result list.
#include <gtest/gtest.h>

#include "packs/cardpack_result_ui.h"
#include "packs_fixture.h"
#include "platform/fsm/flow_graph.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "presentation/inventory_prefab.h"

namespace cs::testing {
namespace {

// Every event of the sequence enters a state of its name; the turn is asked for after the first
// tap and after each "NextCard", taps throw in "CheckCard" (entered on "FlipCard"), the end cleans up.
constexpr const char* kRecordingGraph = R"({
  "start": "Idle",
  "global": {"OpenCardPack": "OpenCardPack", "FlipCard": "CheckCard", "NextCard": "NextCard",
             "EndCardPack": "EndCardPack", "ClearContents": "ClearContents"},
  "states": {
    "Idle": {},
    "OpenCardPack": {"actions": [{"call": "CheckCard"}]},
    "CheckCard": {},
    "NextCard": {"actions": [{"call": "CheckCard"}]},
    "EndCardPack": {"actions": [{"call": "EndCardPack"}]},
    "ClearContents": {}
  }
})";

class Opening : public PacksTest {
  protected:
    GameObject* seq = nullptr;
    GameObject* spawn = nullptr;
    CardpackAnimation* anim = nullptr;
    FlowStateMachine* fsm = nullptr;
    std::vector<std::string> states;
    std::vector<int> turned;  // the illustration on top each time a card has been turned

    void SetUp() override {
        PacksTest::SetUp();
        StartManagers(0);
        spawn = Make("SpawnPoint");
        seq = engine.CreateStaged("Opening");
        fsm = &seq->AddComponent<FlowStateMachine>();
        auto parsed = ParseFlowGraphText(kRecordingGraph, "recording");
        ASSERT_TRUE(parsed.graph) << parsed.problems.ToString();
        fsm->SetGraph(std::shared_ptr<const FlowGraph>(parsed.graph));
        seq->AddComponent<RectTransform>();
        seq->AddComponent<Button>();
        anim = &seq->AddComponent<CardpackAnimation>();
        anim->contentPrefab = Tpl("CardpackCard");
        anim->CardPackSpawnPoint = spawn;
        fsm->stateEntered.Subscribe([this](FlowStateMachine&, const std::string& s) {
            states.push_back(s);
            if (s == "CheckCard") turned.push_back(TopIllustration());
        });
        seq->SetActive(false);
        engine.Place(seq, nullptr);
        Step();
    }

    std::shared_ptr<SpriteList> Illustrations(std::vector<int> ids) {
        auto list = std::make_shared<SpriteList>();
        for (int id : ids) list->push_back(Part(C::Img, id));
        return list;
    }
    int TopIllustration() const {
        if (anim->contentObjs.empty() || !anim->contentObjs.front()) return -1;
        auto* cell = anim->contentObjs.front()->GetComponent<InventoryPrefab>();
        const std::string& pic = cell->mainImage->picture;
        for (const auto& m : ShippedCatalogue().illustrations)
            if (m->sprite == pic) return m->id;
        return -1;
    }
    void Begin(std::shared_ptr<SpriteList> list) {
        StartOpening(*anim, std::move(list), Tpl("ClosedPackStarter"));
        Step();  // the machine starts
        states.clear();
    }
    void Tap() { seq->GetComponent<Button>()->onClick.Invoke(); }
    void Seconds(float s) { Step(kFrame, static_cast<int>(s * 60.f + 0.5f)); }
    int Count(const std::string& state) const {
        return static_cast<int>(std::count(states.begin(), states.end(), state));
    }
};

TEST_F(Opening, StacksTheFirstPartDealtOnTop) {
    Begin(Illustrations({1, 4, 8}));
    ASSERT_EQ(anim->contentObjs.size(), 3u);
    ASSERT_EQ(seq->childCount(), 3u);
    // Each new card goes first among the children, so the first dealt is drawn last, on top.
    EXPECT_EQ(seq->child(2), anim->contentObjs[0].Get());
    EXPECT_EQ(seq->child(0), anim->contentObjs[2].Get());
    EXPECT_EQ(TopIllustration(), 1);
    for (auto& card : anim->contentObjs) {
        GameObject* back = card->child(card->childCount() - 1);
        EXPECT_TRUE(back->activeSelf()) << "every card lies face down";
        // Drawn once under the back, so that the face's pictures and shaders are ready
        EXPECT_TRUE(card->Find("Face/Picture")->activeInHierarchy());
    }
    ASSERT_NE(anim->newCardpack.Get(), nullptr);
    EXPECT_EQ(anim->newCardpack->parent(), spawn);
}

TEST_F(Opening, FirstTapGrowsTheTopCardAndSpinsThePackOpenInTwoSeconds) {
    Begin(Illustrations({1, 4}));
    GameObject* pack = anim->newCardpack.Get();
    GameObject* top = anim->contentObjs[0].Get();
    const glm::vec3 scale = top->transform().localScale();
    Tap();
    EXPECT_EQ(states.front(), "OpenCardPack");
    EXPECT_NEAR(top->transform().localScale().x, scale.x * 1.2f, 1e-5f);
    for (auto& card : anim->contentObjs)
        EXPECT_FALSE(card->Find("Face")->activeSelf()) << "from the first tap the stack draws backs alone";
    const glm::vec3 tilt = pack->transform().eulerAngles();
    EXPECT_NEAR(tilt.x, 270.f, 1e-3f);  // -90
    EXPECT_NEAR(tilt.z, 90.f, 1e-3f);
    Seconds(1.f);
    ASSERT_TRUE(anim->newCardpack);
    // Linear: half-way through 90 -> 1170 degrees is 630, a quarter turn past 270.
    EXPECT_NEAR(pack->transform().eulerAngles().z, 270.f, 4.f);
    const float y = pack->transform().position().y;
    EXPECT_LT(y, spawn->transform().position().y);
    EXPECT_GT(y, -0.375f);
    Seconds(1.1f);
    EXPECT_FALSE(anim->newCardpack) << "the closed pack is gone once its two seconds are up";
}

TEST_F(Opening, TurningHidesTheBackHalfWayAndSendsFlipCardAfterSixTenths) {
    Begin(Illustrations({1}));
    GameObject* card = anim->contentObjs[0].Get();
    GameObject* back = card->child(card->childCount() - 1);
    Tap();  // the recording graph turns the card at once
    Seconds(0.25f);
    GameObject* picture = card->Find("Face/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_FALSE(picture->activeInHierarchy());
    EXPECT_EQ(Count("CheckCard"), 0);
    Seconds(0.1f);
    EXPECT_FALSE(back->activeSelf()) << "the back goes when the card stands edge-on";
    EXPECT_TRUE(picture->activeInHierarchy()) << "and the face comes with the part's picture";
    Seconds(0.3f);
    EXPECT_EQ(Count("CheckCard"), 1) << "FlipCard once the card is face up";
    EXPECT_NEAR(card->transform().localScale().x, 1.2f, 1e-5f);
}

TEST_F(Opening, ShowsTheCardsInTheOrderDealtAndEndsOnceAfterTheLast) {
    auto list = Illustrations({1, 4, 8});
    Begin(list);
    Tap();
    for (int i = 0; i < 3; ++i) {
        Seconds(0.7f);  // turned
        ASSERT_EQ(fsm->ActiveStateName(), "CheckCard") << i;
        Tap();
        Seconds(0.5f);  // thrown
    }
    Seconds(1.f);
    EXPECT_EQ(turned, (std::vector<int>{1, 4, 8}));
    EXPECT_EQ(Count("EndCardPack"), 1);
    EXPECT_EQ(Count("NextCard"), 2) << "no NextCard after the last card";
    const auto end = std::find(states.begin(), states.end(), "EndCardPack");
    EXPECT_EQ(std::find(end, states.end(), "NextCard"), states.end());
    EXPECT_TRUE(list->empty()) << "the caller's own list is emptied at the end";
    EXPECT_EQ(seq->childCount(), 0u);
    EXPECT_EQ(Count("ClearContents"), 1);
}

TEST_F(Opening, ARunOfOnePartOpensTurnsAndEnds) {
    Begin(Illustrations({8}));
    Tap();
    Seconds(0.7f);
    Tap();
    Seconds(0.5f);
    EXPECT_EQ(states,
              (std::vector<std::string>{"OpenCardPack", "CheckCard", "EndCardPack", "ClearContents"}));
}

TEST_F(Opening, TapsDuringTheThrowAreIgnored) {
    Begin(Illustrations({1, 4, 8}));
    Tap();
    Seconds(0.7f);
    Tap();  // throws card 1
    Seconds(0.2f);
    Tap();  // mid-flight: ignored
    Tap();
    EXPECT_TRUE(anim->isNextStepRunning);
    Seconds(0.25f);
    EXPECT_EQ(anim->contentObjs.size(), 2u) << "one card thrown, however many taps";
    EXPECT_FALSE(anim->isNextStepRunning);
    EXPECT_EQ(Count("NextCard"), 1);
}

TEST_F(Opening, TapsOutsideCheckCardAreIgnored) {
    Begin(Illustrations({1, 4}));
    Tap();  // opens: the machine is turning the card, not in CheckCard
    Seconds(0.1f);
    ASSERT_EQ(fsm->ActiveStateName(), "OpenCardPack");
    Tap();
    Seconds(0.6f);
    EXPECT_EQ(anim->contentObjs.size(), 2u);
    EXPECT_EQ(Count("NextCard"), 0);
    // In CheckCard the next tap throws; while the next card turns ("NextCard") taps do nothing.
    Tap();
    Seconds(0.45f);
    ASSERT_EQ(fsm->ActiveStateName(), "NextCard");
    Tap();
    Seconds(0.1f);
    EXPECT_EQ(anim->contentObjs.size(), 1u);
    EXPECT_FALSE(anim->isNextStepRunning);
}

// Hidden in the middle of a throw (the screen left, say): the spinning pack and the cards go with
// the run, and the next run's taps are not refused by the guard of the throw that never finished.
TEST_F(Opening, ARunCutShortLeavesNoPackAndDoesNotBlockTheNextRun) {
    Begin(Illustrations({1, 4}));
    Tap();
    Seconds(0.7f);
    Tap();  // throwing
    ASSERT_TRUE(anim->isNextStepRunning);
    GameObject* pack = anim->newCardpack.Get();
    seq->SetActive(false);
    Step();
    EXPECT_FALSE(anim->newCardpack) << "the closed pack of the cut run is gone" << pack;
    Begin(Illustrations({8}));
    EXPECT_FALSE(anim->isNextStepRunning);
    EXPECT_EQ(anim->contentObjs.size(), 1u) << "only the new run's card";
    Step();
    EXPECT_EQ(seq->childCount(), 1u) << "the cut run's cards are gone";
    Tap();
    Seconds(0.7f);
    Tap();
    Seconds(0.5f);
    EXPECT_EQ(Count("EndCardPack"), 1) << "the new run plays to its end";
}

TEST_F(Opening, AnEmptyListEndsAtOnceWithoutAPack) {
    auto list = std::make_shared<SpriteList>();
    Begin(list);
    Step();
    EXPECT_EQ(anim->newCardpack.Get(), nullptr);
    EXPECT_EQ(seq->GetComponent<Button>()->onClick.listenerCount(), 0u) << "no first tap to wait for";
    Tap();
    Step();
    EXPECT_EQ(Count("OpenCardPack"), 0);
    // The end went out before the start of the machine was recorded by Begin; the clean-up followed.
    EXPECT_EQ(fsm->ActiveStateName(), "ClearContents");
}

TEST_F(Opening, TheResultListShowsThePartsInOrderAndGoesWhenHidden) {
    GameObject* result = engine.CreateStaged("Result");
    result->AddComponent<RectTransform>();
    auto& ui = result->AddComponent<CardpackResultUI>();
    GameObject* content = engine.CreateObject("Content", nullptr);
    content->AddComponent<RectTransform>();
    ui.cardpackAnim = anim;
    ui.ResultPrefab = Tpl("CardpackResultCell");
    ui.Content = content;
    result->SetActive(false);
    engine.Place(result, nullptr);
    anim->contents = std::make_shared<SpriteList>(
        SpriteList{Part(C::Img, 4), Part(C::CardFrame, 2), Part(C::ExtraItem, 1)});
    result->SetActive(true);
    ASSERT_EQ(content->childCount(), 3u);
    auto cell = [&](size_t i) { return content->child(i)->GetComponent<InventoryPrefab>(); };
    EXPECT_EQ(cell(0)->mainImage->picture, ShippedCatalogue().getIllustrationByID(4));
    EXPECT_TRUE(cell(1)->cardFrame->gameObject().activeSelf());
    EXPECT_EQ(cell(2)->mainImage->picture, ShippedCatalogue().getExtraItemByID(1)->sprite);
    result->SetActive(false);
    Step();
    EXPECT_EQ(content->childCount(), 0u);
}

}  // namespace
}  // namespace cs::testing
