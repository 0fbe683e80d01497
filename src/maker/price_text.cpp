#include "maker/price_text.h"

#include <cstdlib>

namespace cs {

std::string FormatGrouped(int value) {
    // Through long long: the magnitude of INT_MIN does not fit an int.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace cs
