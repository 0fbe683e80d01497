#pragma once
// A whole string read as a finite decimal number, as std::from_chars reads one: no leading space
// or '+', no hexadecimal, no infinity or NaN. Written over strtod because not every standard
// library the game is built with has the floating-point from_chars.
#include <optional>
#include <string_view>

namespace cs {

// The number `text` spells, as the comment above says; none for anything else.
std::optional<double> ParseFiniteNumber(std::string_view text);

}  // namespace cs
