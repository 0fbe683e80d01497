#pragma once
// The prepared inventory behind content/saves/inventory.db: parts of every kind in an order that is
// not their id order (so sorting shows), a count of 1500, extra items out of id order, and eight
// finished cards over every frame style with one, two and no skills.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/catalogue.h"
#include "catalogue/pricing.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs::testing {

struct PreparedInventory {
    IntMap images{{12, 3}, {7, 1}, {2, 2}, {5, 4}, {1, 1500}, {9, 1}, {24, 2}};
    IntMap effects{{8, 1}, {1, 2}, {0, 5}, {7, 1}, {2, 1}, {4, 3}, {11, 1}};
    IntMap backgrounds{{6, 1}, {1, 2}, {2, 1}, {0, 4}, {7, 1}};
    IntMap frames{{5, 1}, {7, 1}, {1, 3}, {3, 2}, {6, 1}, {8, 1}, {9, 1}};
    IntMap extraItems{{4, 1}, {1, 12}, {6, 1}, {2, 3}};
    std::vector<CardData> cards;

    explicit PreparedInventory(const Catalogue& catalogue) {
        struct Spec {
            int image, mat, background, frame;
            std::vector<int> skills;
        };
        const std::vector<Spec> specs = {
            {5, 1, 1, 7, {12, 14}},   // Blaze Fox, ember glow, dragon frame
            {9, 2, 2, 6, {22, 24}},   // Reef Siren, tidal ripple, crystal frame
            {12, 3, 3, 9, {32, 33}},  // Spark Mouse: a skill of power 0
            {16, 4, 4, 4, {42, 44}},  // Glacier Bear, frostbite, silver frame
            {20, 5, 5, 8, {54}},      // Thorn Treant: one skill
            {24, 8, 6, 5, {63, 66}},  // Void Jester, rainbow ramp, gold frame
            {7, 7, 0, 3, {15, 16}},   // Ember Drake (full image), golden shine, bronze frame
            {1, 0, 7, 1, {}},         // Pebble Pup: no eligible skill
        };
        int nextId = 0;
        for (const Spec& s : specs) {
            CardData c;
            c.cardId = nextId++;
            c.image = s.image;
            c.imageMat = s.mat;
            c.background = s.background;
            c.frame = s.frame;
            c.cardName = catalogue.getMonsterName(s.image);
            c.skills = s.skills;
            c.price = catalogue.CalculateCardPrice(c);
            c.price = PriceWithSkillBonuses(catalogue, c);
            cards.push_back(std::move(c));
        }
    }

    void WriteTo(SaveStore& store) const {
        store.Save("Coin", 1250);
        store.Save("ownImage", images);
        store.Save("ownImageMat", effects);
        store.Save("ownBackground", backgrounds);
        store.Save("ownFrame", frames);
        store.Save("ownExtraItem", extraItems);
        store.Save("ownCard", cards);
    }
};

// A private copy of the shipped prepared save: opening a store may write to its file.
class PreparedSaveCopy {
  public:
    PreparedSaveCopy() {
        std::filesystem::copy_file(std::filesystem::path(CS_CONTENT_DIR) / "saves/inventory.db", path_);
    }
    const std::string& Path() const { return path_; }

  private:
    test::TempDir dir_;
    std::string path_ = dir_.File("inventory.db");
};

}  // namespace cs::testing
