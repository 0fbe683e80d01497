#pragma once
// The card price rule: the base price of the four parts, and the bonus of each skill.
#include "catalogue/card_data.h"
#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"

namespace cs {

class Catalogue;

// Nearest integer, halfway cases to the even one; saturates at the int range (NaN gives 0).
int RoundHalfToEven(float x);
// Toward zero; saturates at the int range (NaN gives 0).
int TruncateToInt(float x);
// a + b, held at the ends of the int range instead of wrapping round.
int AddSaturated(int a, int b);
// What a count from `from` to `to` shows at fraction t (0 to 1): the difference is taken in single
// precision, which no pair of ints overflows; truncated toward zero. The coin counter and the card
// maker's price reveal both count this way.
int CountedValue(int from, int to, float t);

// True when the two element lists have at least one element in common.
bool SharesElement(const SpriteData& a, const SpriteData& b);

// One multiplication step: target's bonusMag when it shares an element with the illustration, else its
// mag, times pre_price in single precision, rounded half to even.
int MagValue(int pre_price, const SpriteData& imgData, const SpriteData& targetData);

// truncate(skill.mag * illustration value), in single precision.
int SkillBonus(const SkillData& skill, const SpriteData& imgData);

// Base price of the card's parts, effect then background then frame. A part missing from the catalogue
// is logged as an error and leaves the running price unchanged.
int CalculateCardPrice(const Catalogue& catalogue, const CardData& data);

// data.price plus the bonuses of its first two skills (the card texts' price rule). Meant to be called
// once, right after the base price has been stored and the skills drawn.
int PriceWithSkillBonuses(const Catalogue& catalogue, const CardData& data);

}  // namespace cs
