// Long lists build only the cells in view: what they show, where, and what a tap reaches is what
// the fully built list shows; a cell scrolled away and back shows its own card; a sale takes out
// the right cell; cells are made without reading any file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "collection/sell_ui.h"
#include "collection/sell_ui_cell.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "presentation/image_effect.h"
#include "presentation/inventory_prefab.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// Tests here fill a save with generated cards, open the sell screen on it and check the recycled
// list against what a player would see. Open does the set-up, ScrollTo moves the view and runs a
// frame, and Visible then turns the cells that meet the viewport into Shown values. Those are
// plain copies, so a snapshot outlives the reuse of its cell and can be compared with a later one.
// Whole snapshots match only at the same scroll position, because they hold screen rectangles.
constexpr int kCards = 1200;

struct Shown {
    std::string name, label;
    std::string look;  // the pictures, materials and texts the cell's card shows
    UiRect rect;
    std::string tapped;  // the cell a tap at its centre reaches
    bool whole = false;  // wholly inside the view
};

bool operator==(const Shown& a, const Shown& b) {
    auto same = [](const UiRect& x, const UiRect& y) {
        return glm::all(glm::lessThan(glm::abs(x.min - y.min), glm::vec2(0.01f))) &&
               glm::all(glm::lessThan(glm::abs(x.size - y.size), glm::vec2(0.01f)));
    };
    return a.name == b.name && a.label == b.label && a.look == b.look && same(a.rect, b.rect) &&
           a.tapped == b.tapped;
}
// GoogleTest prints Shown values with this when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.name << " \"" << s.label << "\" [" << s.look << "] at " << s.rect.min.x << ","
              << s.rect.min.y << " tap " << s.tapped;
}

class LongList : public ScreenTest {
  protected:
    SellUI* screen = nullptr;
    PlayerInventory* inv = nullptr;

    // Prices step through the residues of 5000. As 7919 shares no factor with 5000, the 1200 cards
    // get 1200 different prices and sorting by price has no ties. Card 1 costs 10 + 2919 = 2929,
    // card 2 costs 10 + 838 = 848.
    void Open(int cards) {
        std::vector<CardData> list;
        for (int i = 0; i < cards; ++i) {
            CardData c;
            c.cardId = i;
            c.image = 1 + i % 20;
            c.frame = 1;
            c.imageMat = i % 12;               // animated effects among them
            c.price = 10 + (i * 7919) % 5000;  // many prices, not in id order
            c.cardName = "Card " + std::to_string(i);
            if (i % 3 == 0) c.skills = std::vector<int>{};
            list.push_back(c);
        }
        // Stored before the managers start, so that the inventory they bring up holds these cards.
        store->Save("ownCard", list);
        inv = &StartManagers();
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* go = Instantiate(Tpl("SellScreen"), canvas);
        ASSERT_NE(go, nullptr);
        screen = go->GetComponent<SellUI>();
        ASSERT_NE(screen, nullptr);
        Step();
    }
    GameObject* Content() const { return screen->scrollViewContents[0].Get(); }
    RecyclerList* List() const { return Content()->GetComponent<RecyclerList>(); }
    // The scroll view sits two levels above the content, with the viewport between them.
    ScrollView* View() const { return Content()->parent()->parent()->GetComponent<ScrollView>(); }
    // 1 is the top of the list and 0 its end. The frame after the move lets the list fill its
    // cells before a test reads them.
    void ScrollTo(float t) {
        View()->SetVerticalNormalizedPosition(t);
        Step();
    }
    // Flattens everything the card draws into one string, so two cells look alike exactly when
    // their strings are equal. Background and frame materials are compared by address, which means
    // a recycled cell must end up with the very same material object as a freshly built one.
    static std::string LookOf(GameObject& cell) {
        std::ostringstream out;
        InventoryPrefab* card = cell.GetComponent<SellUICell>()->cellCard.Get();
        for (const Ref<Image>* image : {&card->cardBackground, &card->mainImage, &card->cardFrame}) {
            const Image* shown = image->Get();
            out << shown->picture << "|" << shown->gameObject().activeSelf() << "|" << shown->color.a << "|";
            // An effect's material is a private copy: of the illustration's, only whether there is one.
            if (image == &card->mainImage)
                out << (shown->material != nullptr) << ";";
            else
                out << shown->material.get() << ";";
        }
        for (Text* text : card->cardTexts->GetComponentsInChildren<Text>(true)) out << text->text << "/";
        for (Image* icon : card->cardTexts->GetComponentsInChildren<Image>(true)) out << icon->picture << "/";
        bool effect = false;
        // An effect already marked for destruction may still be attached to a reused cell; it must
        // not count as the new card's effect.
        for (ImageEffect* e : card->mainImage->gameObject().GetComponents<ImageEffect>())
            effect = effect || !e->IsPendingDestroy();
        out << "effect " << effect;
        return out.str();
    }
    // The cells that meet the viewport, in list order, with what a tap reaches.
    std::vector<Shown> Visible() {
        // Layout has to be current before any rectangle is read or any tap is cast.
        Canvas::ForceUpdateCanvases(engine);
        const UiRect port = View()->MaskScreenRect();
        std::vector<Shown> out;
        for (size_t i = 0; i < Content()->childCount(); ++i) {
            GameObject* cell = Content()->child(i);
            if (cell->IsPendingDestroy() || !cell->activeInHierarchy()) continue;
            const UiRect r = cell->GetComponent<RectTransform>()->ScreenRect();
            // A cell that merely touches the viewport's edge has no area inside it and is left
            // out.
            if (r.max().x <= port.min.x || r.min.x >= port.max().x || r.max().y <= port.min.y ||
                r.min.y >= port.max().y)
                continue;
            Shown s{cell->name(),
                    cell->GetComponent<SellUICell>()->priceText->text,
                    LookOf(*cell),
                    r,
                    "",
                    glm::all(glm::greaterThanEqual(r.min, port.min)) &&
                        glm::all(glm::lessThanEqual(r.max(), port.max()))};
            // A partly hidden cell can have its centre outside the view, so the tap moves to the
            // nearest point one pixel inside. With a viewport from y 100 to 800, a cell from 40 to
            // 120 has its centre at 80 and is tapped at 101.
            const glm::vec2 centre = glm::clamp(r.center(), port.min + 1.f, port.max() - 1.f);
            // The hit is usually some graphic deep in a cell, so the walk goes up to the ancestor
            // directly under the content. A hit outside the list leaves tapped empty.
            if (Graphic* hit = engine.Service<PointerInput>().Raycast(centre))
                for (GameObject* up = &hit->gameObject(); up; up = up->parent())
                    if (up->parent() == Content()) s.tapped = up->name();
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(LongList, ShowsScrollsAndTapsAsTheFullyBuiltList) {
    // Both ends, uneven fractions that cut cells at the edges, and a long jump from the end back
    // to near the top.
    const float positions[] = {1.f, 0.73f, 0.5f, 0.1234f, 0.f, 0.99f};
    Open(kCards);
    std::vector<std::vector<Shown>> recycled, full;
    for (float t : positions) {
        ScrollTo(t);
        recycled.push_back(Visible());
    }
    EXPECT_LT(Content()->childCount(), size_t(60)) << "only the cells in view and a margin";
    // The same list with every cell built.
    List()->margin = RecyclerList::kEveryItem;
    // Applies the new margin. The recycled snapshots must be taken before this, since from here on
    // the list has a cell for every card.
    List()->Refresh();
    Step();
    EXPECT_EQ(Content()->childCount(), size_t(kCards));
    for (float t : positions) {
        ScrollTo(t);
        full.push_back(Visible());
    }
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE("scrolled to " + std::to_string(positions[i]));
        // Two empty snapshots would compare equal and prove nothing.
        EXPECT_FALSE(full[i].empty());
        EXPECT_EQ(recycled[i], full[i]);
        // Tap targets are checked by name just for whole cells, whose centre is certainly in view.
        for (const Shown& s : recycled[i])
            if (s.whole) {
                EXPECT_EQ(s.tapped, s.name);
            }
    }
}

TEST_F(LongList, ACellScrolledAwayAndBackShowsItsOwnCard) {
    Open(kCards);
    ScrollTo(1.f);
    const std::vector<Shown> top = Visible();
    ASSERT_FALSE(top.empty());
    ScrollTo(0.f);
    // Shows that the view really moved, so the cells at the top had to be filled again for the
    // next comparison.
    EXPECT_NE(Visible().front().name, top.front().name);
    ScrollTo(1.f);
    EXPECT_EQ(Visible(), top);
    // The first cell is the most expensive card, as the list is sorted.
    const CardData& first = inv->ownedCards().front();
    EXPECT_EQ(top.front().name, "Card " + std::to_string(first.cardId));
}

TEST_F(LongList, ShowingTheScreenAgainReusesItsCellsAndShowsWhatAFirstShowingWould) {
    Open(kCards);
    ScrollTo(1.f);
    const std::vector<Shown> first = Visible();
    // Addresses identify the cell objects themselves; names would not do, since a cell takes the
    // name of whichever card it shows.
    std::set<const GameObject*> before;
    for (size_t i = 0; i < Content()->childCount(); ++i) before.insert(Content()->child(i));
    screen->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(Content()->childCount(), 0u) << "a hidden screen lists nothing";
    screen->gameObject().SetActive(true);
    Step();
    // Back to the position of the first snapshot, as the rectangles are part of the comparison.
    ScrollTo(1.f);
    EXPECT_EQ(Visible(), first);
    for (size_t i = 0; i < Content()->childCount(); ++i)
        EXPECT_TRUE(before.contains(Content()->child(i))) << Content()->child(i)->name() << " was made anew";
}

TEST_F(LongList, ASaleTakesOutTheSoldCardsCellOnly) {
    Open(kCards);
    ScrollTo(0.5f);
    const std::vector<Shown> before = Visible();
    // One cell before the sold one and one after it are needed to see who moves up.
    ASSERT_GE(before.size(), 3u);
    const std::string sold = before[1].name;
    // Drops the five characters of "Card ", so "Card 417" gives 417.
    const int soldId = std::stoi(sold.substr(5));
    // A copy, because the sale removes the inventory's own entry.
    CardData card;
    for (const CardData& c : inv->ownedCards())
        if (c.cardId == soldId) card = c;
    screen->EnableSellCardUI(card);
    screen->SellThisCard(card);
    Step();
    ASSERT_EQ(inv->ownedCards().size(), size_t(kCards - 1));
    EXPECT_EQ(List()->count(), size_t(kCards - 1));
    const std::vector<Shown> after = Visible();
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0].name, before[0].name) << "the cells before it keep their cards";
    EXPECT_EQ(after[1].name, before[2].name) << "the next card takes its place";
    for (size_t i = 0; i < Content()->childCount(); ++i) EXPECT_NE(Content()->child(i)->name(), sold);
    // The cells show the inventory's order from where the view starts.
    size_t at = 0;
    while (at < inv->ownedCards().size() &&
           "Card " + std::to_string(inv->ownedCards()[at].cardId) != after[0].name)
        ++at;
    // Fails if the first visible card was not found, as at then equals the list's size, and keeps
    // at + k in range for the loop below.
    ASSERT_LT(at + after.size(), inv->ownedCards().size());
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k].name, "Card " + std::to_string(inv->ownedCards()[at + k].cardId));
}

TEST_F(LongList, OnlyTheCellsInViewAnimate) {
    Open(kCards);
    for (float t : {0.5f, 0.f, 0.2f}) {
        SCOPED_TRACE("scrolled to " + std::to_string(t));
        ScrollTo(t);
        // One more frame, so that effects have started or stopped for the new position before they
        // are inspected.
        Step();
        std::set<std::string> inView;
        for (const Shown& s : Visible()) inView.insert(s.name);
        int running = 0, outOfView = 0;
        for (size_t i = 0; i < Content()->childCount(); ++i) {
            GameObject* cell = Content()->child(i);
            // An effect counts as running when it is not being destroyed, is enabled, and its
            // tween is active.
            bool animates = false;
            for (ImageEffect* e : cell->GetComponentsInChildren<ImageEffect>(true))
                animates = animates ||
                           (!e->IsPendingDestroy() && e->isActiveAndEnabled() && e->effectTween.IsActive());
            if (inView.contains(cell->name())) {
                running += animates;
            } else {
                ++outOfView;
                EXPECT_FALSE(animates) << cell->name() << " is out of view";
            }
        }
        // Not every card has an animated effect, so at least one running is all that can be asked.
        // This and the next check keep the loop from passing with nothing to look at.
        EXPECT_GT(running, 0) << "the effects in view run";
        EXPECT_GT(outOfView, 0) << "the margin holds cells out of view";
    }
}

// The shipped content copied to a folder that is emptied once the screen has loaded: scrolling
// still makes and fills cells, with no problem logged.
TEST_F(LongList, CellsAreMadeWithoutReadingFiles) {
    test::TempDir dir("cs-long-list");
    const std::filesystem::path copy = dir.File("content");
    std::filesystem::copy(CS_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
    // The scene files must point at the copy before Open, so that the screen loads from the folder
    // deleted later.
    InstallSceneFiles(engine, copy.string());
    Open(kCards);
    const size_t made = Content()->childCount();
    ASSERT_GT(made, 0u);
    std::filesystem::remove_all(copy);
    ASSERT_FALSE(std::filesystem::exists(copy));
    // A shorter view of a fresh list makes every cell again.
    screen->ClearContents();
    // A frame between clearing and loading lets the emptied list take effect before it is filled
    // again.
    Step();
    screen->LoadPlayerCards();
    Step();
    ScrollTo(0.3f);
    const std::vector<Shown> shown = Visible();
    EXPECT_FALSE(shown.empty());
    for (const Shown& s : shown)
        if (s.whole) {
            EXPECT_EQ(s.tapped, s.name);
        }
    // Without a whole cell the loop above would have checked no tap at all.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Shown& s) { return s.whole; }));
}

}  // namespace
}  // namespace cs::testing
