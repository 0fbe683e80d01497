#pragma once
// Prices on the card maker's counter: whole numbers with a comma between groups of three digits
// (1250 -> "1,250", -4000 -> "-4,000").
#include <string>

namespace cs {

std::string FormatGrouped(int value);

}  // namespace cs
