#pragma once
// One card part or extra item. Records are authored content, shared by reference and only read by
// the game; two records are the same record only if they are the same object.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/effect_settings.h"
#include "platform/core/material.h"

namespace cs {

struct SpriteData;
using SpriteDataPtr = std::shared_ptr<const SpriteData>;
using SpriteList = std::vector<SpriteDataPtr>;

struct SpriteData {
    enum class Category : int { Img = 0, ImgMaterial = 1, Background = 2, CardFrame = 3, ExtraItem = 4 };
    enum class Element : int {
        Normal = 0,
        Fire = 1,
        Water = 2,
        Lightning = 3,
        Ice = 4,
        Earth = 5,
        Mystic = 6
    };

    struct IngredientData {
        SpriteDataPtr ingredient;
        int count = 0;
    };
    struct ExchangeData {
        std::vector<IngredientData> ingredients;  // display order
    };

    SpriteData() = default;
    SpriteData(const SpriteData&) = default;
    SpriteData& operator=(const SpriteData&) = default;
    virtual ~SpriteData() = default;

    Category category = Category::Img;
    std::vector<Element> elements;
    int id = 0;
    std::string name;                    // what the player reads; an illustration's is its monster's
    std::string sprite;                  // picture name; empty: none
    std::shared_ptr<Material> material;  // the catalogue's shared material; never changed; null: none
    // Img: fills the whole card.
    bool isFullImage = false;
    float mag = 1.0f;
    float bonusMag = 1.2f;
    int value = 0;
    std::shared_ptr<const EffectSettings> EffectData;  // none: a static effect material
    ExchangeData exchangeData;
    SpriteList usageList;  // parts whose recipe uses this one

    // ExtraItem only: adding or removing this item changes the count of another extra item instead.
    struct Bundle {
        int item = 0;   // id of the granted extra item
        int count = 0;  // how many of it one bundle grants
    };
    std::optional<Bundle> bundle;

    // Whether adding or removing this record changes another extra item's count (see Bundle).
    bool IsBundle() const { return category == Category::ExtraItem && bundle.has_value(); }
};

// Category ascending, then id ascending.
struct SpriteDataComparer {
    bool operator()(const SpriteData& a, const SpriteData& b) const {
        if (a.category != b.category) return a.category < b.category;
        return a.id < b.id;
    }
    bool operator()(const SpriteDataPtr& a, const SpriteDataPtr& b) const { return (*this)(*a, *b); }
    // Three-way form: negative, zero or positive.
    static int Compare(const SpriteData& a, const SpriteData& b);
};

inline constexpr int kElementCount = 7;
inline constexpr int kCategoryCount = 5;

std::string_view CategoryName(SpriteData::Category c);  // "Img", ..., "?" outside 0-4
std::string_view ElementName(SpriteData::Element e);    // "Normal", ..., "?" outside 0-6
// The category of a name as CategoryName gives it; none for any other name.
std::optional<SpriteData::Category> ParseCategory(std::string_view name);
// The element of a name as ElementName gives it; none for any other name.
std::optional<SpriteData::Element> ParseElement(std::string_view name);

}  // namespace cs
