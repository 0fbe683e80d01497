// The scam card's reveal motion and the knock that follows it.
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/world_text.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "presentation/card_text.h"
#include "trade_fixture.h"

namespace cs::testing {
namespace {

// Drives a trade through the fixture and judges the cards by their transforms, rigidbodies and
// places on the screen. The motions are routines that run over many frames, so a test starts one
// and then steps frames until a flag, a rigidbody's state or a set time shows that it is over.
// TableViewTest adds the camera's view, from which the later tests tell which side of a card the
// player sees and whether a card hides the answer buttons. Those tests throw only on an opened and
// settled table.
struct SpinCase {
    const char* name;
    float tableYaw;  // the card lies face up on a table turned this far
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the case's
// raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}
class MoveAndRotateTest : public TradeTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(MoveAndRotateTest, LeavesTheTableReachesTheTargetAndSpinsOnceDown) {
    OpenTradeAndSettle();
    // The card below becomes a child of the table, so this yaw is part of its world rotation when
    // the motion takes it off.
    tm->Table->transform().SetEulerAngles(glm::vec3(0, GetParam().tableYaw, 0));
    GameObject* card = Instantiate(enemy->Card, tm->Table.Get());
    card->transform().SetLocalPosition(glm::vec3(1, 0.22f, -2));
    // A card's face looks along its local -Z. A pitch of 90 degrees turns that to +Y, which is up,
    // and the table's yaw about Y leaves it there.
    card->transform().SetLocalEulerAngles(glm::vec3(90, 0, 0));
    const glm::vec3 target(0, 9.6f, -7.4f);
    bool done = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives the wait. A temporary would be gone once the routine first suspends.
    auto run = [&]() -> Routine {
        co_await tm->MoveAndRotateCard(card, target, 0.3f, 180.f);
        done = true;
    };
    tm->StartRoutine(run());
    // No frame is stepped before these two checks: starting the routine must by itself take the
    // card off the table and out of the simulation.
    EXPECT_EQ(card->parent(), nullptr);
    EXPECT_TRUE(card->GetComponent<Rigidbody>()->isKinematic());
    ASSERT_TRUE(Until([&] { return done; }, 3.f)) << "the spin never ended";
    EXPECT_LE(glm::distance(card->transform().position(), target), 0.5f);
    // Half a turn about the world's depth axis: the face that was up now faces down.
    EXPECT_LT((card->transform().rotation() * glm::vec3(0, 0, -1)).y, -0.99f);
    EXPECT_FALSE(logs.ContainsSubstring("never came round"));
}

INSTANTIATE_TEST_SUITE_P(Tables, MoveAndRotateTest,
                         ::testing::Values(SpinCase{"Turned", 180.f}, SpinCase{"Unturned", 0.f},
                                           SpinCase{"Askew", 37.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradeTest, ApplyPhysicsToCardFreesTheCardAndKnocksItByForceOverMass) {
    OpenTradeAndSettle();
    GameObject* card = Instantiate(enemy->Card, nullptr);
    card->transform().SetPosition(glm::vec3(0, 8, -7));
    Rigidbody& rb = *card->GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    rb.SetMass(2.f);
    Frame();
    tm->ApplyPhysicsToCard(*card, glm::vec3(0, 0, -4), false);
    EXPECT_FALSE(rb.isKinematic());
    // The force of -4 over the mass of 2 gives -2. It is read before another frame runs, so the
    // simulation has not yet changed it.
    EXPECT_NEAR(rb.velocity().z, -2.f, 1e-4f);
}

// The table seen through the scene's camera, in the pointer's screen units (those of the canvas).
class TableViewTest : public TradeTest {
  protected:
    Camera& TableCamera() { return *Find("/Main Camera")->GetComponent<Camera>(); }
    glm::vec2 ScreenSize() { return engine.Service<PointerInput>().screenSize(); }
    // The screen box around a card's four corners.
    UiRect OnScreen(GameObject& card) {
        // The box starts inside out, so the first corner sets both ends.
        glm::vec2 lo(1e9f), hi(-1e9f);
        // A card is 2.5 by 3.5 around its centre. It may lie turned on the table, so two opposite
        // corners would not be enough to bound it.
        for (glm::vec2 corner : {glm::vec2(-1.25f, -1.75f), glm::vec2(1.25f, -1.75f),
                                 glm::vec2(-1.25f, 1.75f), glm::vec2(1.25f, 1.75f)}) {
            const glm::vec3 world = card.transform().TransformPoint(glm::vec3(corner, 0.f));
            const glm::vec2 at(TableCamera().WorldToScreenPoint(world, ScreenSize()));
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        return UiRect{lo, hi - lo};
    }
    // The card view of `card` (its front or its reverse) that faces the camera.
    cs::Card* FacingView(GameObject& card) {
        const glm::vec3 toCamera = TableCamera().transform().position() - card.transform().position();
        cs::Card* best = nullptr;
        // Starting from 0 leaves out views that are edge-on or turned away, so the result is null
        // when no side faces the camera.
        float bestDot = 0.f;
        for (cs::Card* view : card.GetComponentsInChildren<cs::Card>()) {
            const glm::vec3 face = view->transform().rotation() * glm::vec3(0, 0, -1);
            const float d = glm::dot(face, glm::normalize(toCamera));
            if (d > bestDot) {
                bestDot = d;
                best = view;
            }
        }
        return best;
    }
    // The throw is a routine, so a frame is stepped before its card is looked for. ASSERT needs a
    // function that returns void.
    void ThrowScamCard() {
        tm->isPlayerScam = true;
        tm->StartRoutine(tm->ThrowScam());
        Frame();
        ASSERT_TRUE(tm->thrownScamCard) << "no scam card was thrown";
    }
};

TEST_F(TableViewTest, TheRevealedScamCardShowsItsFaceToTheCamera) {
    OpenTradeAndSettle();
    ThrowScamCard();
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 6.f));
    // Copied by value, so the expected parts stay as they were thrown whatever the reveal does to
    // the card.
    const CardData scam = *tm->thrownScamCard->GetComponent<cs::Card>()->cardData;
    tm->playerState = TradeManager::TradeState::Deal;
    tm->enemyState = TradeManager::TradeState::Deal;
    tm->StartRoutine(tm->EndOfTrade());
    // The reveal is over when physics takes the card back: the frame before shows it at rest.
    cs::Card* shown = nullptr;
    Rigidbody& body = *tm->thrownScamCard->GetComponent<Rigidbody>();
    ASSERT_TRUE(Until(
        [&] {
            // On the table or under physics the card is not being revealed: that is false before
            // the reveal, while nothing was seen, and true after it. In between, each frame
            // overwrites the view, so the last one is kept.
            if (tm->thrownScamCard->parent() || !body.isKinematic()) return shown != nullptr;
            shown = FacingView(*tm->thrownScamCard);
            return false;
        },
        15.f))
        << "the scam card was never revealed";
    ASSERT_NE(shown, nullptr) << "no side of the card faces the camera";
    const SpriteRepository& repo = *SpriteRepository::Instance();
    EXPECT_EQ(shown->cardImageMat->picture, repo.getIllustrationByID(scam.image));
    // Two empty pictures would pass the comparison above.
    EXPECT_FALSE(shown->cardImageMat->picture.empty());
    EXPECT_EQ(shown->cardImageMat->material, repo.getIllustMatByID(scam.imageMat));
    EXPECT_EQ(shown->cardBackgroundMat->material, repo.getBackgroundByID(scam.background));
    EXPECT_EQ(shown->frameSprite->picture, repo.getFrameByID(scam.frame));
    ASSERT_NE(shown->Texts(), nullptr);
    EXPECT_EQ(shown->Texts()->CardName->text, scam.cardName);
    EXPECT_TRUE(shown->cardBackgroundMat->enabled()) << "the side shown has its body drawn";
}

// Each seed throws the cards with other spreads; some knock into each other and bounce back.
class ThrownCardsTest : public TableViewTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(ThrownCardsTest, ComeToRestAboveTheAnswerButtons) {
    OpenTradeAndSettle();
    // Seeding after the opening makes the throws independent of how many random numbers the
    // opening used.
    engine.random().Seed(GetParam());
    for (int id : {1, 2, 3}) {
        auto* tabs = Find("/Canvas/Lists")->GetComponent<TradeUIManager>();
        // Only the shown band has cells to tap, so the tabs are tried in turn and the one that
        // holds the card stays open.
        for (auto show : {&TradeUIManager::Normal, &TradeUIManager::Rare, &TradeUIManager::SuperRare,
                          &TradeUIManager::Epic}) {
            (tabs->*show)();
            Frame();
            if (Cell(id)) break;
        }
        ASSERT_NE(Cell(id), nullptr) << id;
        Tap(Cell(id));
        // A tap while the opponent reacts throws nothing, so each throw waits for the last
        // reaction to end.
        ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 6.f));
    }
    ThrowScamCard();
    Seconds(4.f);
    // Screen y grows downwards: the smallest top edge belongs to the highest button, and a card is
    // clear of it when the largest y of its box is smaller still.
    float buttonsTop = 1e9f;
    for (const char* name : {"Deny", "Nego", "Deal"})
        buttonsTop = std::min(
            buttonsTop,
            Find(std::string("/Canvas/Buttons/") + name)->GetComponent<RectTransform>()->ScreenRect().min.y);
    size_t cards = 0;
    for (size_t i = 0; i < tm->Table->childCount(); ++i) {
        GameObject* card = tm->Table->child(i);
        if (!card->GetComponent<cs::Card>()) continue;
        ++cards;
        SCOPED_TRACE(card->name());
        EXPECT_LT(glm::length(card->GetComponent<Rigidbody>()->velocity()), 0.05f) << "still sliding";
        EXPECT_LT(OnScreen(*card).max().y, buttonsTop);
    }
    // Without this count, a table with no cards on it would pass the loop.
    EXPECT_GE(cards, 5u) << "the three thrown, the scam card and the opponent's opening card";
}

// The range leaves out its end, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, ThrownCardsTest, ::testing::Range<std::uint64_t>(1, 13),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace cs::testing
