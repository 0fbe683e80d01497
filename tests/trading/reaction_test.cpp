// The opponent's reaction table, its patience and the cards and skills it draws.
#include "presentation/card.h"
#include "trade_fixture.h"

namespace cs::testing {
namespace {

using State = TradeManager::TradeState;

enum class Reaction { Throw, Deal, Deny };
// These are also the texts looked up in the log, so they must match what the opponent writes
// there.
const char* ReactionName(Reaction r) {
    return r == Reaction::Throw ? "Throw" : r == Reaction::Deal ? "Deal" : "Deny";
}

// The state of the table before a reaction and what must come of it. Totals of 2 and 4 give 3 / 5
// = 0.6, below 0.8, so the opponent smiles; 3 and 4 give exactly 0.8 and no smile. Totals of 6 and
// 4 give 1.4, above 1.2, which makes it angry, and with a patience count of 4 it denies.
struct ReactionCase {
    const char* name;
    int enemyCost, playerCost;
    State playerState;
    int endureCount;
    size_t extraCardsOnTable;  // player records added so that the table holds more cards
    Reaction reaction;
    bool smiles, angry;
};
void PrintTo(const ReactionCase& c, std::ostream* os) {
    *os << c.name;
}

class ReactionTest : public TradeTest, public ::testing::WithParamInterface<ReactionCase> {
  protected:
    // Faces seen while the reaction ran, and the reaction it came to.
    struct Seen {
        bool smiles = false, angry = false;
    };
    // An empty Ref counts as a face that is not shown.
    static bool AnyActive(const std::vector<Ref<GameObject>>& faces) {
        for (const auto& f : faces)
            if (f && f->activeSelf()) return true;
        return false;
    }
    // Runs one reaction and gathers the faces over all its frames, because a face may be hidden
    // again before the end. The loop tests the busy flag before its first Frame(), so it relies on
    // Idle raising the flag inside StartRoutine. Deny is a separate way out, since a denied table
    // stays busy; the frame limit ends a reaction that never finishes.
    Seen React() {
        Seen seen;
        enemy->StartRoutine(enemy->Idle());
        for (int i = 0; i < 250 && tm->isPlayingAnim && tm->enemyState != State::Deny; ++i) {
            Frame();
            seen.smiles |= AnyActive(enemy->SmileEmoji);
            seen.angry |= AnyActive(enemy->AngryEmoji);
        }
        return seen;
    }
};

TEST_P(ReactionTest, FollowsTheTable) {
    const ReactionCase& c = GetParam();
    OpenTradeAndSettle();
    // Counted after the opening, so the opponent's first card is already in it.
    const size_t before = tm->OpponentTradingCard.size();
    // Written over whatever the opening throw left, so that the ratio comes from the case alone
    // and not from the random price of that card.
    tm->EnemyCost = c.enemyCost;
    tm->PlayerCost = c.playerCost;
    tm->playerState = c.playerState;
    enemy->endureCount = c.endureCount;
    // The records cost nothing and go straight into the list, so they change the number of cards
    // but not the totals. With the opponent's opening card, 12 extra make 13 and lead to a denial
    // even at a ratio that would otherwise bring a smile and a deal; 11 extra make 12 and still
    // deal.
    for (size_t i = 0; i < c.extraCardsOnTable; ++i) tm->PlayerTradingCard.push_back(OwnedCard(1, 0));
    const Seen seen = React();
    EXPECT_EQ(seen.smiles, c.smiles);
    EXPECT_EQ(seen.angry, c.angry);
    switch (c.reaction) {
        case Reaction::Throw:
            EXPECT_EQ(tm->OpponentTradingCard.size(), before + 1);
            EXPECT_EQ(tm->enemyState, State::Default);
            EXPECT_FALSE(tm->isPlayingAnim);
            break;
        case Reaction::Deal:
            EXPECT_EQ(tm->OpponentTradingCard.size(), before);
            EXPECT_EQ(tm->enemyState, State::Deal);
            EXPECT_EQ(enemy->endureCount, 0);
            break;
        case Reaction::Deny:
            EXPECT_EQ(tm->enemyState, State::Deny);
            Seconds(3.f);  // the push, 1.5 s, the interstitial and 0.1 s of game time
            EXPECT_TRUE(logs.ContainsSubstring(std::string("\"") + kNoMenu + "\" does not exist yet"));
            EXPECT_TRUE(tm->isPlayingAnim) << "a denied table takes no more moves";
            EXPECT_EQ(tm->OpponentTradingCard.size(), before);
            break;
    }
    // A deal or a denial logs its name exactly once. A throw leaves no line of that name.
    EXPECT_EQ(LogCount(ReactionName(c.reaction)), c.reaction == Reaction::Throw ? 0u : 1u);
}

// Ratios are (enemy + 1) / (player + 1): 4/5 is the float 0.8, 6/5 the float 1.2.
INSTANTIATE_TEST_SUITE_P(
    Table, ReactionTest,
    ::testing::Values(
        ReactionCase{"BelowGenerousBoundDefault", 2, 4, State::Default, 0, 0, Reaction::Deal, true, false},
        ReactionCase{"BelowGenerousBoundNego", 2, 4, State::Negotiate, 0, 0, Reaction::Throw, true, false},
        ReactionCase{"ExactlyGenerousBoundNoSmiles", 3, 4, State::Default, 0, 0, Reaction::Deal, false,
                     false},
        ReactionCase{"PlayerGivesMoreNegoAddsACard", 3, 4, State::Negotiate, 0, 0, Reaction::Throw, false,
                     false},
        ReactionCase{"ExactlyEvenAtDeal", 99, 99, State::Deal, 0, 0, Reaction::Deal, false, false},
        ReactionCase{"ExactlyEvenNego", 99, 99, State::Negotiate, 0, 0, Reaction::Throw, false, false},
        ReactionCase{"FloatPatienceBoundStillEven", 5, 4, State::Deal, 2, 0, Reaction::Deal, false, false},
        ReactionCase{"AbovePatienceBoundPatienceSpent", 6, 4, State::Deal, 4, 0, Reaction::Deny, false, true},
        ReactionCase{"ThirteenCardsDenyFirst", 2, 4, State::Default, 0, 12, Reaction::Deny, false, false},
        ReactionCase{"TwelveCardsStillDeal", 2, 4, State::Default, 0, 11, Reaction::Deal, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Totals of 1000 and 10 give 1001 / 11 = 91, far above the angry bound, so each reaction either
// negotiates and uses up patience or deals and resets it. Which one comes is not fixed, so the
// test keeps its own count in `expected` and checks the opponent's against it. Once four are
// counted the next reaction has to be a denial, and the test ends there.
TEST_F(TradeTest, PatienceBearsFourAngryReactionsAndDeniesOnTheFifthUnlessItDeals) {
    OpenTradeAndSettle();
    tm->EnemyCost = 1000;
    tm->PlayerCost = 10;
    int expected = 0;
    for (int reaction = 1; reaction <= 30; ++reaction) {
        SCOPED_TRACE(::testing::Message() << "reaction " << reaction << ", patience " << expected);
        // Cleared each round, so that the state read below was set by this reaction and not by the
        // one before.
        tm->enemyState = State::Default;
        enemy->StartRoutine(enemy->Idle());
        ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim || tm->enemyState == State::Deny; }, 5.f));
        if (expected > 3) {
            ASSERT_EQ(tm->enemyState, State::Deny);
            return;
        }
        if (tm->enemyState == State::Deal) {
            expected = 0;  // a Deal resets the counter
        } else {
            ASSERT_EQ(tm->enemyState, State::Negotiate);
            ++expected;
        }
        EXPECT_EQ(enemy->endureCount, expected);
        Seconds(1.1f);  // let the push reset before the next reaction
    }
    FAIL() << "the opponent never denied";
}

TEST_F(TradeTest, ADealFromAnEvenTableResetsPatience) {
    OpenTradeAndSettle();
    // Starts above zero so that the reset can be seen; the ratio is 10 / 10 = 1.
    enemy->endureCount = 3;
    tm->EnemyCost = 9;
    tm->PlayerCost = 9;
    tm->playerState = State::Deal;
    enemy->StartRoutine(enemy->Idle());
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    EXPECT_EQ(tm->enemyState, State::Deal);
    EXPECT_EQ(enemy->endureCount, 0);
}

// The opponent's total comes first. Two different numbers are used so that a swapped order would
// fail, which the zeros of the opening cannot show.
TEST_F(TradeTest, TheTotalsLineHasBothTotalsThreeSpacesApart) {
    OpenTradeAndSettle();
    tm->EnemyCost = 250;
    tm->PlayerCost = 1234;
    tm->playerState = State::Deal;
    enemy->StartRoutine(enemy->Idle());
    Seconds(1.1f);
    EXPECT_TRUE(logs.Contains("250   1234", LogLevel::Info));
}

// With just two skills to choose from, the draw has one possible outcome. The twenty rounds check
// that chance changes neither the pair nor its order.
TEST_F(TradeTest, SettingSkillsOnAMonsterWithExactlyTwoSkillsGivesBothByPower) {
    OpenTradeAndSettle();
    // A copy, because the shipped catalogue is shared by the whole test program. The monster is
    // copied too and gets an id of its own, so the original entry keeps its skills.
    Catalogue catalogue = ShippedCatalogue();
    auto two = std::make_shared<MonsterData>(*catalogue.FindMonster(3));
    two->id = 99;
    // Listed strongest first: the card must still order them weakest first.
    SkillDataPtr a = catalogue.getSkillByID(6), b = catalogue.getSkillByID(2);
    // The test means something only while skill 6 is stronger than skill 2, so a change in the
    // shipped data stops it here.
    ASSERT_GT(a->power, b->power);
    two->skills = {a, b};
    catalogue.illustrations.insert(catalogue.illustrations.begin(), two);
    SpriteRepository::Instance()->SetCatalogue(std::make_shared<const Catalogue>(catalogue));
    GameObject* go = Instantiate(enemy->Card, nullptr);
    cs::Card* view = go->GetComponent<cs::Card>();
    for (int i = 0; i < 20; ++i) {
        CardData d;
        d.image = 99;
        // A fresh record each round, so the skills found below were set in this round.
        view->cardData = d;
        enemy->SettingSkills(*view);
        ASSERT_TRUE(view->cardData->skills.has_value());
        EXPECT_EQ(*view->cardData->skills, (std::vector<int>{2, 6}));
    }
}

TEST_F(TradeTest, OpponentCardsComeFromThePoolOfTheSavedLevelWithTwoDifferentSkills) {
    // Saved before the trade opens, so that the opening already finds the level.
    store->Save("PoolLevel", 3);
    OpenTradeAndSettle();
    const EnemyCardPoolDatas* pool = enemy->enemyCardPoolDatas->ForLevel(3);
    ASSERT_NE(pool, nullptr);
    // ForLevel could answer with a lower pool; the checks below need the one for level 3 itself.
    ASSERT_EQ(pool->pool, 3);
    GameObject* go = Instantiate(enemy->Card, nullptr);
    cs::Card* view = go->GetComponent<cs::Card>();
    for (int i = 0; i < 30; ++i) {
        view->cardData = enemy->MakeEnemyCard();
        const CardData& c = *view->cardData;
        // The illustration leads back to the template the card was made from. The material,
        // background and frame must then come from that same template's lists, not merely from
        // somewhere in the pool.
        auto tpl = std::find_if(pool->datas.begin(), pool->datas.end(),
                                [&](const EnemyCardData& d) { return d.image->id == c.image; });
        ASSERT_NE(tpl, pool->datas.end()) << "illustration " << c.image << " is not in pool 3";
        auto listed = [](const SpriteList& l, int id) {
            return std::any_of(l.begin(), l.end(), [&](const SpriteDataPtr& p) { return p->id == id; });
        };
        EXPECT_TRUE(listed(tpl->imageMatList, c.imageMat));
        EXPECT_TRUE(listed(tpl->backgroundList, c.background));
        EXPECT_TRUE(listed(tpl->frameList, c.frame));
        EXPECT_EQ(c.cardId, 0);
        EXPECT_EQ(c.price, SpriteRepository::Instance()->CalculateCardPrice(c));
        EXPECT_EQ(c.cardName, SpriteRepository::Instance()->getMonsterName(c.image));
        // MakeEnemyCard supplies the looks, name and price; the skills are drawn in this separate
        // step, which needs the card's illustration to be set already.
        enemy->SettingSkills(*view);
        ASSERT_EQ(view->cardData->skills->size(), 2u);
        EXPECT_NE((*view->cardData->skills)[0], (*view->cardData->skills)[1]);
    }
}

TEST_F(TradeTest, GetRandomKeyOfAnEmptyListIsPartZero) {
    OpenTrade();
    EXPECT_EQ(enemy->GetRandomKey({}), 0);
}

// The face belongs to an array that is not passed in, so it must stay on. `ended` is checked with
// no Frame() in between, which means the routine has to finish inside StartRoutine and not wait
// out its 0.2 s.
TEST_F(TradeTest, ShowEmojisOnAnEmptyArrayEndsAtOnceAndHidesNothing) {
    OpenTradeAndSettle();
    GameObject* face = enemy->AngryEmoji[0].Get();
    face->SetActive(true);
    bool ended = false;
    auto run = [&]() -> Routine {
        co_await enemy->ShowEmojis({}, 0.2f);
        ended = true;
    };
    enemy->StartRoutine(run());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(face->activeSelf());
}

}  // namespace
}  // namespace cs::testing
