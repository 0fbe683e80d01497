#include "platform/core/number_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace cs {

std::optional<double> ParseFiniteNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod also takes what from_chars refuses: refuse it first.
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return std::nullopt;
    for (char c : text)
        if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;
    const std::string copy(text);  // strtod needs the terminator
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace cs
