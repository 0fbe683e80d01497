#pragma once
// Names for the cases of parameterised suites, so test output and ctest say which case ran:
// INSTANTIATE_TEST_SUITE_P(..., ::testing::Values(...), ByName()) for cases with a `name` field.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace cs::testing {

// A test name (letters, digits, underscores) from free text: "not json" -> "NotJson",
// "-10.5" -> "Minus10_5", "(0, 540, 0)" -> "0_540_0" (numbers stay apart).
inline std::string CaseName(std::string_view text) {
    std::string out;
    bool upper = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            if (upper && std::isdigit(c) && !out.empty() &&
                std::isdigit(static_cast<unsigned char>(out.back())))
                out += '_';
            out += upper ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            upper = false;
        } else if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += "Minus";
        } else if (c == '.' && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back()))) {
            out += '_';
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Unnamed" : out;
}

// Names each case after its `name` field.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(info.param.name);
    }
};

}  // namespace cs::testing
