// The Packs scene played through its buttons: prices and buy buttons that follow the balance, a
// purchase opened card by card to its result list, a free pack after a rewarded video, and the
// odds panel.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <numeric>

#include "ads/ad_configuration.h"
#include "ads/admob.h"
#include "ads/ads_components.h"
#include "frame/save_keys.h"
#include "packs/cardpack_odds_ui.h"
#include "packs_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_walk.h"
#include "presentation/inventory_prefab.h"

namespace cs::testing {
namespace {

// Put in front of the paths given to Tap, Active and Label, which therefore start with a slash.
const std::string kScreen = "/Canvas/CardpackScreen";

// Loads the shipped scene instead of building the managers by hand, so balance, shop and opening
// are wired as the content files say. The tests act through taps on object paths and read the
// results from the scene, the shared balance and the save store.
class PackScreen : public PacksTest {
  protected:
    void SetUp() override {
        PacksTest::SetUp();
        RegisterAdsComponents();
        // The event belongs to the class and not to an engine, so handlers left by one test would
        // still be called in the next. It is cleared before and after each test.
        ADMob::OnRewardAdComplete.Clear();
        AdServiceOptions o;
        // A fixed seed keeps the ads' random choices the same from run to run.
        o.seed = 5;
        o.settleEachFrame = true;
        // The video has to end without a tap, as the free pack test only steps frames while it
        // plays.
        o.autoClose = true;
        o.drawOverlay = false;
        std::string why;
        ASSERT_TRUE(InstallAdServices(engine, LoadAdsContent(CS_CONTENT_DIR), o, &why)) << why;
        engine.Service<PointerInput>().SetScreenSize({540.f, 960.f});  // the headless window's size
        engine.scenes().LoadScene("Packs");
        Step(kFrame, 3);
    }
    void TearDown() override { ADMob::OnRewardAdComplete.Clear(); }

    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test
    // goes on. The two frames let the tap take effect, and they count towards any delay being
    // timed.
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(TapObject(engine, kScreen + path, &why)) << why;
        Step(kFrame, 2);
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a product such as 41.999
    // still gives 42 frames.
    void Seconds(float s) { Step(kFrame, static_cast<int>(s * 60.f + 0.5f)); }
    // A path that leads to no object counts as inactive, so false does not tell a hidden object
    // from an absent one.
    bool Active(const std::string& path) { return ObjectActive(engine, kScreen + path).value_or(false); }
    std::string Label(const std::string& path) {
        GameObject* go = engine.FindObject(kScreen + path);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "<none>";
    }
    bool BuyEnabled(int pack) {
        return engine.FindObject(kScreen + "/Shop/Packs/Pack" + std::to_string(pack) + "/Buy")
            ->GetComponent<Button>()
            ->interactable;
    }
    // Sums the copies over the five saved maps from part id to count. A part dealt twice counts
    // twice, so the total grows by the pack's size whatever was drawn; a map not yet saved counts
    // as empty.
    int OwnedParts() {
        int n = 0;
        for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"})
            for (auto [id, count] : store->Load<IntMap>(key, {})) n += count;
        return n;
    }
    // Taps through a whole opening: the pack, then every card.
    // Taps until the result list shows, and stops on the frame it does.
    void OpenEveryCard() {
        // The first tap opens the pack. 2.8 seconds outlast the two-second spin of the pack and a
        // card's turn of six tenths.
        Tap("/Opening");
        Seconds(2.8f);
        // Each tap gets up to 72 frames, 1.2 seconds, for a throw and the next turn. Stepping one
        // frame at a time stops on the frame the list appears, which matters to tests that time
        // the Collect button. The limit of 20 taps ends the loop if the list never comes.
        for (int i = 0; i < 20 && !Active("/Result"); ++i) {
            Tap("/Opening");
            for (int f = 0; f < 72 && !Active("/Result"); ++f) Step();
        }
    }
};

TEST_F(PackScreen, PricesAndBuyButtonsFollowTheBalance) {
    // The store starts without a saved balance, so this is what a new player begins with.
    EXPECT_EQ(Label("/Shop/Wallet/Coins"), "200");
    EXPECT_EQ(Label("/Shop/Packs/Pack0/Buy/Price"), "200");
    EXPECT_EQ(Label("/Shop/Packs/Pack1/Buy/Price"), "750");
    EXPECT_EQ(Label("/Shop/Packs/Pack2/Buy/Price"), "2K");
    EXPECT_TRUE(BuyEnabled(0));
    EXPECT_FALSE(BuyEnabled(1));
    EXPECT_FALSE(BuyEnabled(2));
    // The shared value is changed directly, without a purchase, so the label and the buttons must
    // be following it themselves.
    coin->SetValue(2000);
    Step();
    EXPECT_TRUE(BuyEnabled(1));
    EXPECT_TRUE(BuyEnabled(2));
    EXPECT_EQ(Label("/Shop/Wallet/Coins"), "2K");
    // One coin below the price of 200, which was enough at the start: a balance equal to the price
    // still buys.
    coin->SetValue(199);
    Step();
    EXPECT_FALSE(BuyEnabled(0));
}

TEST_F(PackScreen, BuyingOpensThePackCardByCardAndListsEveryPart) {
    Tap("/Shop/Packs/Pack0/Buy");
    EXPECT_EQ(coin->Value(), 0);
    // The fallback of -1 tells a balance saved as 0 from one that was not saved.
    EXPECT_EQ(store->Load<int>("Coin", -1), 0);
    EXPECT_EQ(store->Load<int>(save_keys::kPoolLevel, -1), 1);
    EXPECT_EQ(OwnedParts(), 5) << "every part is in the inventory before the first card is shown";
    EXPECT_TRUE(Active("/Opening"));
    EXPECT_FALSE(Active("/Shop"));
    auto* anim = engine.FindObject(kScreen + "/Opening")->GetComponent<CardpackAnimation>();
    ASSERT_TRUE(anim->contents);
    // A copy, because the sequence empties the list that `contents` points to when it ends.
    const SpriteList dealt = *anim->contents;
    ASSERT_EQ(dealt.size(), 5u);
    OpenEveryCard();
    ASSERT_TRUE(Active("/Result"));
    Step(kFrame, 2);  // the list lays itself out
    GameObject* content = engine.FindObject(kScreen + "/Result/Panel/Scroll/Viewport/Content");
    ASSERT_EQ(content->childCount(), dealt.size());
    for (size_t i = 0; i < dealt.size(); ++i) {
        auto* cell = content->child(i)->GetComponent<InventoryPrefab>();
        // Only illustrations are compared by picture; parts of other kinds are covered by the
        // count above.
        if (dealt[i]->category == C::Img) {
            EXPECT_EQ(cell->mainImage->picture, ShippedCatalogue().getIllustrationByID(dealt[i]->id)) << i;
        }
    }
    EXPECT_TRUE(anim->contents->empty()) << "the sequence has cleaned up behind the list";
    auto* scroll = engine.FindObject(kScreen + "/Result/Panel/Scroll")->GetComponent<ScrollView>();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.f, 1e-3f) << "the list starts at its first part";
    // A tap meant for the last card, landing on Collect as the list comes up, collects nothing.
    Tap("/Result/Panel/Collect");
    EXPECT_TRUE(Active("/Result")) << "Collect waits a moment before it takes a press";
    // Only a few frames had passed at the first press. Half a second more outlasts the button's
    // delay.
    Seconds(0.5f);
    Tap("/Result/Panel/Collect");
    EXPECT_TRUE(Active("/Shop"));
    EXPECT_FALSE(Active("/Opening"));
    EXPECT_FALSE(Active("/Result"));
    EXPECT_FALSE(BuyEnabled(0)) << "no coins left";
}

// What one graphic of a list cell puts on screen, as the renderer keys its textures: the picture
// or the text with its size in pixels.
struct Drawn {
    std::string what;
    int width = 0, height = 0;
    // Compares the content and both sizes, so comparing two vectors also checks the order of
    // drawing.
    bool operator==(const Drawn&) const = default;
};

// Climbs the parents from `go`, so the root itself counts as within; a null `go` gives false.
bool Within(const GameObject* go, const GameObject* root) {
    for (; go; go = go->parent())
        if (go == root) return true;
    return false;
}

// The graphics drawn inside `root`, in draw order, and the lowest and highest draw index.
std::vector<Drawn> DrawnIn(const std::vector<UiDrawItem>& items, const GameObject* root,
                           size_t* first = nullptr, size_t* last = nullptr) {
    // `first` and `last` are written only when something is drawn, so callers set them beforehand
    // and check the result for emptiness. They mark a range of indices in `items`, not in the
    // returned list.
    std::vector<Drawn> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        if (item.alpha <= 0.f || !Within(&item.graphic->gameObject(), root)) continue;
        if (out.empty() && first) *first = i;
        if (last) *last = i;
        // Corner 1 is shared by both edges: 1 to 2 gives the width and 1 to 0 the height.
        // Measuring lengths keeps the size right for a rotated graphic too.
        const glm::vec2 w = item.screenCorners[2] - item.screenCorners[1];
        const glm::vec2 h = item.screenCorners[0] - item.screenCorners[1];
        Drawn d;
        if (item.image) d.what = "picture " + item.image->picture;
        if (item.text) d.what = "text " + item.text->text + " " + std::to_string(item.text->fontSize);
        // Rounding to whole pixels keeps tiny float differences between two layouts from counting
        // as a change of size.
        d.width = static_cast<int>(std::lround(glm::length(w)));
        d.height = static_cast<int>(std::lround(glm::length(h)));
        out.push_back(d);
    }
    return out;
}

// Lets GoogleTest print the differing entries when two lists of graphics are compared.
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << d.what << " " << d.width << "x" << d.height;
}

TEST_F(PackScreen, UntilTheFirstTapEachCardDrawsItsListCellHiddenUnderItsBackAndTheListTakesIt) {
    Tap("/Shop/Packs/Pack0/Buy");
    auto* anim = engine.FindObject(kScreen + "/Opening")->GetComponent<CardpackAnimation>();
    ASSERT_TRUE(anim->contents);
    const size_t dealt = anim->contents->size();
    ASSERT_EQ(anim->contentObjs.size(), dealt);
    std::vector<UiDrawItem> items = CollectUiDrawItems(engine);
    std::vector<std::vector<Drawn>> early;
    std::vector<Ref<GameObject>> cells;
    for (const Ref<GameObject>& card : anim->contentObjs) {
        GameObject* listed = card->Find("ResultCell");
        ASSERT_NE(listed, nullptr) << "each stacked card holds its part's list cell";
        // Held as a Ref because the cell outlives its place under the card; a destroyed object
        // reads as null through it, so the later comparison would fail.
        cells.emplace_back(listed);
        size_t first = 0, last = 0, backAt = 0;
        early.push_back(DrawnIn(items, listed, &first, &last));
        ASSERT_FALSE(early.back().empty()) << "the cell is really drawn, not skipped as invisible";
        const GameObject* back = card->child(card->childCount() - 1);
        // The back is a single graphic, so `backAt` is its exact place in the draw order.
        ASSERT_EQ(DrawnIn(items, back, &backAt).size(), 1u);
        // Items are drawn in index order, so a lower index ends up underneath.
        EXPECT_LT(last, backAt) << "drawn before the back, which covers it";
        // Inside the back's rectangle, with the back's own corners drawn opaque over it.
        const auto& b = items[backAt].screenCorners;
        for (size_t i = first; i <= last; ++i)
            for (const glm::vec2& c : items[i].screenCorners) {
                // Corner 1 has the smallest x and y, corner 2 the largest x and corner 0 the
                // largest y. The strict comparisons demand that no corner of the cell touches the
                // back's edge.
                EXPECT_GT(c.x, b[1].x) << i;
                EXPECT_LT(c.x, b[2].x) << i;
                EXPECT_GT(c.y, b[1].y) << i;
                EXPECT_LT(c.y, b[0].y) << i;
            }
    }
    Tap("/Opening");
    items = CollectUiDrawItems(engine);
    // Each back draws one graphic, so there can be at most as many graphics as cards.
    EXPECT_TRUE(DrawnIn(items, &anim->gameObject()).size() <= dealt)
        << "from the first tap the stack draws backs alone";
    // The cells have left their cards but must not be destroyed: the same objects are looked for
    // in the result list further down.
    for (const Ref<GameObject>& card : anim->contentObjs) EXPECT_EQ(card->Find("ResultCell"), nullptr);
    Seconds(2.8f);
    for (int i = 0; i < 20 && !Active("/Result"); ++i) {
        Tap("/Opening");
        for (int f = 0; f < 72 && !Active("/Result"); ++f) Step();
    }
    ASSERT_TRUE(Active("/Result"));
    Step(kFrame, 2);  // the list lays itself out
    items = CollectUiDrawItems(engine);
    GameObject* content = engine.FindObject(kScreen + "/Result/Panel/Scroll/Viewport/Content");
    ASSERT_EQ(content->childCount(), dealt);
    // The list draws what was drawn under the backs: the same pictures and the same text at the
    // same sizes, so its textures are those made then. (Cells past the viewport draw nothing.)
    size_t compared = 0;
    for (size_t i = 0; i < dealt; ++i) {
        // Compares the objects themselves, so a new cell with equal content would not do.
        EXPECT_EQ(content->child(i), cells[i].Get()) << "the list takes the cell drawn for part " << i;
        const std::vector<Drawn> listed = DrawnIn(items, content->child(i));
        if (listed.empty()) continue;
        EXPECT_EQ(listed, early[i]) << "part " << i;
        ++compared;
    }
    // Cells without graphics are skipped above, so without this count the loop could pass having
    // compared nothing.
    EXPECT_GE(compared, 2u) << "the list shows its first cells";
}

TEST_F(PackScreen, OpenAllTurnsTheRestAtOnceAndListsEveryPart) {
    Tap("/Shop/Packs/Pack0/Buy");
    auto* anim = engine.FindObject(kScreen + "/Opening")->GetComponent<CardpackAnimation>();
    ASSERT_TRUE(anim->contents);
    const size_t dealt = anim->contents->size();
    Tap("/Opening");
    Seconds(2.8f);
    Tap("/Opening");  // one card turned by hand
    Seconds(1.2f);
    // Cards must still be waiting at this point, or the button would have nothing left to turn.
    ASSERT_FALSE(Active("/Result"));
    Tap("/TapHint/OpenAll");
    // Two frames, plus the two inside Tap, are far too few for a throw and a turn per card, so the
    // rest cannot have been played one by one.
    Step(kFrame, 2);
    ASSERT_TRUE(Active("/Result"));
    // The full number dealt, including the card already turned by hand.
    EXPECT_EQ(engine.FindObject(kScreen + "/Result/Panel/Scroll/Viewport/Content")->childCount(), dealt);
    EXPECT_FALSE(Active("/TapHint"));
    Seconds(0.6f);
    Tap("/Result/Panel/Collect");
    EXPECT_TRUE(Active("/Shop"));
    EXPECT_FALSE(Active("/Opening"));
}

TEST_F(PackScreen, TheFreeButtonPlaysAVideoAndThenOpensThePack) {
    Seconds(5.f);  // the rewarded ads have loaded
    // The last pack lies below the fold of this screen: the list is scrolled to its end first.
    engine.FindObject(kScreen + "/Shop/Packs")
        ->GetComponent<ScrollView>()
        ->SetVerticalNormalizedPosition(0.f);
    // The tap needs the button in its scrolled place, so the layout gets two frames to follow.
    Step(kFrame, 2);
    Tap("/Shop/Packs/Pack2/Free");
    EXPECT_FALSE(Active("/Opening")) << "nothing opens before the reward";
    // Waits up to 2400 frames, 40 seconds, for the video to play and the reward to arrive, and
    // stops as soon as the pack opens.
    for (int i = 0; i < 60 * 40 && !Active("/Opening"); ++i) Step();
    ASSERT_TRUE(Active("/Opening")) << "the reward opened the pack";
    EXPECT_EQ(coin->Value(), 200) << "a free pack costs nothing";
    // The third pack saves level 3, where buying the first one saves 1.
    EXPECT_EQ(store->Load<int>(save_keys::kPoolLevel, -1), 3);
    EXPECT_EQ(OwnedParts(), 10);
}

TEST_F(PackScreen, TheOddsPanelListsEveryPoolSummingToAHundred) {
    Tap("/Shop/Packs/Pack1/Odds");
    ASSERT_TRUE(Active("/Odds"));
    EXPECT_EQ(Label("/Odds/Panel/Title"), "Adventurer Pack odds");
    GameObject* content = engine.FindObject(kScreen + "/Odds/Panel/Scroll/Viewport/Content");
    std::vector<std::string> sections;
    std::vector<int> tenths;  // per section
    for (size_t i = 0; i < content->childCount(); ++i) {
        GameObject* row = content->child(i);
        // Children without an OddsRow are section headings. Each heading opens a new sum, so one
        // has to come before the first row.
        if (auto* r = row->GetComponent<OddsRow>()) {
            const std::string t = r->chance->text;
            ASSERT_EQ(t.back(), '%') << t;
            // `stod` stops at the percent sign, and the chance is counted in whole tenths: "12.5%"
            // becomes 125. Integers add up without float error.
            tenths.back() += static_cast<int>(std::lround(std::stod(t) * 10));
        } else {
            sections.push_back(row->GetComponentInChildren<Text>()->text);
            tenths.push_back(0);
        }
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"Monsters · 2 per pack", "Effects · 2 per pack",
                                                  "Backgrounds · 2 per pack", "Frames · 2 per pack",
                                                  "Any kind · 1 per pack"}));
    // The printed figures themselves must add up to 100.0. Three equal chances each rounded to
    // 33.3 would give 999 and fail.
    for (size_t s = 0; s < tenths.size(); ++s) EXPECT_EQ(tenths[s], 1000) << sections[s];
    Tap("/Odds/Panel/Close");
    EXPECT_FALSE(Active("/Odds"));
    Step();
    EXPECT_EQ(content->childCount(), 0u);
}

// Every row of every pack's odds names its part as the catalogue does: no "Effect #10".
TEST_F(PackScreen, EveryOddsRowNamesItsPart) {
    for (int pack = 0; pack < 3; ++pack) {
        Tap("/Shop/Packs/Pack" + std::to_string(pack) + "/Odds");
        ASSERT_TRUE(Active("/Odds"));
        GameObject* content = engine.FindObject(kScreen + "/Odds/Panel/Scroll/Viewport/Content");
        int rows = 0;
        for (size_t i = 0; i < content->childCount(); ++i) {
            auto* r = content->child(i)->GetComponent<OddsRow>();
            // Skips the headings, and rows already marked for destruction that are still among the
            // children, so a previous pack's rows are not checked again.
            if (!r || content->child(i)->IsPendingDestroy()) continue;
            ++rows;
            const std::string name = r->label->text;
            EXPECT_FALSE(name.empty()) << "pack " << pack << " row " << i;
            EXPECT_EQ(name.find('#'), std::string::npos) << "pack " << pack << ": " << name;
        }
        // The checks sit inside the loop, so an empty panel would pass without this count.
        EXPECT_GT(rows, 10) << "pack " << pack;
        Tap("/Odds/Panel/Close");
        Step();
    }
}

}  // namespace
}  // namespace cs::testing
