/*
 * Checks that ParseFiniteNumber accepts a text only when the whole of it is one finite decimal
 * number. Each case pairs a text with the value expected, or with nullopt where the text must be
 * refused, and one parameterised test compares them.
 */
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

struct NumberCase {
    const char* name;
    const char* text;
    // Refusal is its own result, distinct from a parsed zero.
    std::optional<double> expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseFiniteNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseFiniteNumberTest, ReadsTheWholeTextAsFromCharsWould) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ParseFiniteNumber(c.text), c.expected);
}

// "1e999" is well formed but too large for a double, so it is refused and not read as infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFiniteNumberTest,
    ::testing::Values(NumberCase{"Fraction", "1.5", 1.5}, NumberCase{"Negative", "-2", -2.0},
                      NumberCase{"Exponent", "1e3", 1000.0}, NumberCase{"LeadingDot", ".25", 0.25},
                      NumberCase{"Empty", "", std::nullopt}, NumberCase{"LeadingSpace", " 1", std::nullopt},
                      NumberCase{"TrailingSpace", "1 ", std::nullopt}, NumberCase{"Plus", "+1", std::nullopt},
                      NumberCase{"Hexadecimal", "0x10", std::nullopt},
                      NumberCase{"Infinity", "inf", std::nullopt},
                      NumberCase{"NotANumber", "nan", std::nullopt},
                      NumberCase{"Overflow", "1e999", std::nullopt},
                      NumberCase{"TwoDots", "1.2.3", std::nullopt}, NumberCase{"Word", "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
