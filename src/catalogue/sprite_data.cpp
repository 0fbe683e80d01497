/*
 * Orders card parts and turns their two enums into text and back. The name tables are indexed by
 * the enumerator's integer value: printing is a bounds-checked lookup, parsing a linear search
 * whose index becomes the enum value. The entries must therefore stay in the order of the
 * enumerators.
 */
#include "catalogue/sprite_data.h"

#include <array>

namespace cs {
namespace {
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames = {"Img", "ImgMaterial", "Background",
                                                                         "CardFrame", "ExtraItem"};
constexpr std::array<std::string_view, kElementCount> kElementNames = {
    "Normal", "Fire", "Water", "Lightning", "Ice", "Earth", "Mystic"};
}  // namespace

// Gives the same order as operator(). Zero means equal category and id, not that both are the same
// object.
int SpriteDataComparer::Compare(const SpriteData& a, const SpriteData& b) {
    if (a.category != b.category) return static_cast<int>(a.category) < static_cast<int>(b.category) ? -1 : 1;
    if (a.id != b.id) return a.id < b.id ? -1 : 1;
    return 0;
}

std::string_view CategoryName(SpriteData::Category c) {
    const int i = static_cast<int>(c);
    return i >= 0 && i < kCategoryCount ? kCategoryNames[i] : std::string_view("?");
}

std::string_view ElementName(SpriteData::Element e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kElementCount ? kElementNames[i] : std::string_view("?");
}

// Matches the whole name, case included. The "?" that CategoryName gives for a bad value does not
// parse back.
std::optional<SpriteData::Category> ParseCategory(std::string_view name) {
    for (int i = 0; i < kCategoryCount; ++i)
        if (kCategoryNames[i] == name) return static_cast<SpriteData::Category>(i);
    return std::nullopt;
}

std::optional<SpriteData::Element> ParseElement(std::string_view name) {
    for (int i = 0; i < kElementCount; ++i)
        if (kElementNames[i] == name) return static_cast<SpriteData::Element>(i);
    return std::nullopt;
}

}  // namespace cs
