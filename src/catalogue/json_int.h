#pragma once
// A JSON number as an int: only integer numbers inside the int range qualify (no silent narrowing).
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace cs {

inline std::optional<int> JsonInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    return std::nullopt;
}

}  // namespace cs
