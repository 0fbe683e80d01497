// The card maker's counter format: whole numbers with group separators.
#include "maker/price_text.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/case_name.h"

namespace cs::testing {
namespace {

struct FormatCase {
    std::string name;
    int value;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Failures then show the case name.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupedPrice : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GroupedPrice, SeparatesGroupsOfThree) {
    EXPECT_EQ(FormatGrouped(GetParam().value), GetParam().text);
}

// 999 and 1000 lie on either side of the first separator, and 1234567 needs two. INT_MIN has no
// positive counterpart in an int, so a formatter that merely negated its value would overflow on
// it.
INSTANTIATE_TEST_SUITE_P(Values, GroupedPrice,
                         ::testing::Values(FormatCase{"Zero", 0, "0"}, FormatCase{"ThreeDigits", 999, "999"},
                                           FormatCase{"Thousand", 1000, "1,000"},
                                           FormatCase{"Example", 1250, "1,250"},
                                           FormatCase{"Million", 1234567, "1,234,567"},
                                           FormatCase{"Negative", -4000, "-4,000"},
                                           FormatCase{"Smallest", INT_MIN, "-2,147,483,648"}),
                         ByName());

}  // namespace
}  // namespace cs::testing
