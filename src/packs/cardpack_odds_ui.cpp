/*
 * Builds the odds panel's rows from a pack and destroys them again. ShowOdds clears the holder,
 * adds a heading and a row per entry for each pool with draws of its own, then a row per category
 * for the joined draw, and activates the panel last. Percentages are made for a whole list at once
 * and then matched to rows by index. OnDisable does the clearing, both when the panel is hidden
 * and before a refill.
 */
#include "packs/cardpack_odds_ui.h"

#include <fmt/format.h>

#include "catalogue/monster_data.h"
#include "packs/cardpack.h"
#include "packs/cardpack_odds.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {
namespace {

struct CategoryLook {
    const char* plural;
    const char* single;
    const char* icon;
};
// Indexed by category value, and in ShowOdds also by pool number 0 to 3, so the order must fit
// both.
constexpr CategoryLook kLooks[kCategoryCount] = {
    {"Monsters", "Monster", "emoji:🐾"},
    {"Effects", "Effect", "emoji:✨"},
    {"Backgrounds", "Background", "emoji:🌄"},
    {"Frames", "Frame", "emoji:🖼"},
    {"Items", "Item", "emoji:🎒"},
};

// Falls back to kind and id for a nameless part: category value 1 with id 7 gives "Effect #7". A
// category outside the table gives "Part" instead of reading past its end.
std::string PartName(const SpriteData& part) {
    if (!part.name.empty()) return part.name;
    const int c = static_cast<int>(part.category);
    return fmt::format("{} #{}", c >= 0 && c < kCategoryCount ? kLooks[c].single : "Part", part.id);
}

std::string Draws(int n) {
    return fmt::format("{} per pack", n);
}

}  // namespace

void CardpackOddsUI::ShowOdds(Cardpack* pack) {
    OnDisable();  // rows of an earlier pack
    // With no pack the old rows are already gone, and the panel is not activated.
    if (!pack) return;
    if (Text* t = title.Get())
        t->SetText(pack->title().empty() ? std::string("Odds") : pack->title() + " odds");
    const Cardpack::Pool* pools[] = {&pack->cardImgs, &pack->cardImgMats, &pack->cardBackgrounds,
                                     &pack->cardFrames};
    const int counts[] = {pack->ImgCnt, pack->EffectCnt, pack->BackgroundCnt, pack->FrameCnt};
    for (int p = 0; p < 4; ++p) {
        if (counts[p] <= 0 || pools[p]->empty()) continue;
        Section(fmt::format("{} · {}", kLooks[p].plural, Draws(counts[p])));
        // Rounded for the whole pool together, because the leftover tenths are shared among its
        // entries; a row alone could not know its share.
        const std::vector<std::string> shown = PercentTexts(EntryChances(*pools[p]));
        for (size_t i = 0; i < pools[p]->size(); ++i) {
            const SpriteData& part = *(*pools[p])[i].content;
            if (OddsRow* row = Row(PartName(part), shown[i])) {
                if (InventoryPrefab* cell = row->cell.Get()) cell->SetupForItem(part);
                // A row has both a cell and an icon; a part uses the cell, a category the icon,
                // and the other is switched off.
                if (Image* icon = row->icon.Get()) icon->gameObject().SetActive(false);
            }
        }
    }
    if (pack->FromAllCnt > 0) {
        Section(fmt::format("Any kind · {}", Draws(pack->FromAllCnt)));
        const auto byCategory = CategoryChances(pack->AllPools());
        const std::vector<std::string> shown = PercentTexts({byCategory.begin(), byCategory.end()});
        for (int c = 0; c < kCategoryCount; ++c) {
            // Categories without a chance are skipped only after rounding, so c is still the right
            // index into `shown`.
            if (byCategory[static_cast<size_t>(c)] <= 0.0) continue;
            if (OddsRow* row = Row(kLooks[c].plural, shown[static_cast<size_t>(c)])) {
                if (InventoryPrefab* cell = row->cell.Get()) cell->gameObject().SetActive(false);
                if (Image* icon = row->icon.Get()) icon->picture = kLooks[c].icon;
            }
        }
    }
    gameObject().SetActive(true);
    if (ScrollView* s = Scroll.Get()) s->SetVerticalNormalizedPosition(1.f);
}

void CardpackOddsUI::Close() {
    gameObject().SetActive(false);
}

void CardpackOddsUI::OnDisable() {
    if (GameObject* holder = Content.Get())
        for (size_t i = 0; i < holder->childCount(); ++i) engine().Destroy(*holder->child(i));
}

void CardpackOddsUI::Section(const std::string& text) {
    GameObject* go = Instantiate(SectionPrefab, Content.Get());
    if (Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr) t->SetText(text);
}

// Returns null when the template gives no OddsRow; the callers then skip that line and go on.
OddsRow* CardpackOddsUI::Row(const std::string& label, const std::string& chance) {
    GameObject* go = Instantiate(RowPrefab, Content.Get());
    OddsRow* row = go ? go->GetComponent<OddsRow>() : nullptr;
    if (!row) return nullptr;
    if (Text* t = row->label.Get()) t->SetText(label);
    if (Text* t = row->chance.Get()) t->SetText(chance);
    return row;
}

}  // namespace cs
