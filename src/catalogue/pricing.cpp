/*
 * Computes a card's price in two stages: the base price from its four parts, then the bonuses of
 * its skills on top of the stored price. Factors are applied in single precision, and each result
 * goes back to int through one saturating conversion, so extreme content values stop at the ends
 * of the int range. Missing records are logged and skipped rather than ending the calculation with
 * an error.
 */
#include "catalogue/pricing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "catalogue/catalogue.h"
#include "platform/core/log.h"

namespace cs {
namespace {

// 2^31 is exact in float; every float below it converts to int without overflow.
constexpr float kIntLimit = 2147483648.0f;

// Converting NaN or an out-of-range float to int is undefined, so those cases are settled before
// the cast. The lower test is strict because -2^31 is itself a valid int.
int Saturate(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= kIntLimit) return std::numeric_limits<int>::max();
    if (whole < -kIntLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

void LogMissing(SpriteData::Category category, int id) {
    Log::Error(fmt::format("Card part not found: {} {}", CategoryName(category), id));
}

}  // namespace

// Works from the floor, so negatives follow the same path: 2.5 has the even floor 2 and stays
// there, 3.5 goes up from 3 to 4, and -2.5 has the odd floor -3 and goes up to -2.
int RoundHalfToEven(float x) {
    if (!std::isfinite(x)) return Saturate(x);
    const float lower = std::floor(x);
    const float frac = x - lower;  // exact for floats
    float whole = lower;
    if (frac > 0.5f) {
        whole = lower + 1.0f;
    } else if (frac == 0.5f) {
        whole = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    return Saturate(whole);
}

int TruncateToInt(float x) {
    return Saturate(std::trunc(x));
}

int CountedValue(int from, int to, float t) {
    return TruncateToInt(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
}

// The sum is taken in 64 bits, where two ints cannot overflow, and clamped before narrowing.
int AddSaturated(int a, int b) {
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool SharesElement(const SpriteData& a, const SpriteData& b) {
    for (SpriteData::Element e : a.elements)
        if (std::find(b.elements.begin(), b.elements.end(), e) != b.elements.end()) return true;
    return false;
}

// With pre_price 125 and a shared element, a bonusMag of 1.5 gives 187.5, which rounds to 188. A
// part or illustration without elements shares none and gets the plain mag.
int MagValue(int pre_price, const SpriteData& imgData, const SpriteData& targetData) {
    const float m = SharesElement(imgData, targetData) ? targetData.bonusMag : targetData.mag;
    const float x = m * static_cast<float>(pre_price);
    return RoundHalfToEven(x);
}

int SkillBonus(const SkillData& skill, const SpriteData& imgData) {
    const float x = skill.mag * static_cast<float>(imgData.value);
    return TruncateToInt(x);
}

// Each part's value is added before its factor is applied, so later factors also multiply earlier
// parts and the order of steps matters. Illustration 100, effect 20 at 1, background 30 at 1.5 and
// frame 10 at 2 give 120, then 225, then 470.
int CalculateCardPrice(const Catalogue& catalogue, const CardData& data) {
    using C = SpriteData::Category;
    static const SpriteData kNoIllustration;
    const SpriteData* img = catalogue.FindRecord(C::Img, data.image);
    if (!img) {
        LogMissing(C::Img, data.image);
        img = &kNoIllustration;
    }
    int price = img->value;
    const std::pair<C, int> steps[] = {
        {C::ImgMaterial, data.imageMat}, {C::Background, data.background}, {C::CardFrame, data.frame}};
    for (const auto& [category, id] : steps) {
        const SpriteData* part = catalogue.FindRecord(category, id);
        if (!part) {
            LogMissing(category, id);
            continue;
        }
        price = MagValue(AddSaturated(price, part->value), *img, *part);
    }
    return price;
}

int PriceWithSkillBonuses(const Catalogue& catalogue, const CardData& data) {
    int result = data.price;
    if (!data.skills || data.skills->empty()) return result;
    const SpriteData* img = catalogue.FindRecord(SpriteData::Category::Img, data.image);
    if (!img) {
        LogMissing(SpriteData::Category::Img, data.image);
        return result;
    }
    // Only the first two entries count; an unknown skill still uses up its place, and a third does
    // not move up.
    const std::size_t n = std::min<std::size_t>(data.skills->size(), 2);
    for (std::size_t i = 0; i < n; ++i) {
        const int skillId = (*data.skills)[i];
        const SkillDataPtr skill = catalogue.getSkillByID(skillId);
        if (!skill) {
            Log::Error(fmt::format("Skill not found: {}", skillId));
            continue;
        }
        // The bonus comes from the illustration's value, not the running price, so one skill's
        // bonus does not enlarge the next.
        result = AddSaturated(result, SkillBonus(*skill, *img));
    }
    return result;
}

}  // namespace cs
