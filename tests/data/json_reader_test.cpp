// The one reader of content files: comments allowed, nesting limited, problems named by file.
#include <gmock/gmock.h>

#include <string>

#include "data/data_fixture.h"
#include "platform/data/json.h"

namespace cs::testing {
namespace {

struct ReaderCase {
    const char* name;
    std::string text;
    const char* rule;  // empty: the text is read
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class Reader : public ::testing::TestWithParam<ReaderCase> {};

// An empty rule means the text must be read with no problem at all; otherwise there must be no
// document and exactly one problem, however deep the nesting goes.
TEST_P(Reader, ReadsOrRefusesWithOneProblem) {
    const ReaderCase& c = GetParam();
    LoadReport report;
    const std::optional<Json> doc = ParseContentJson(c.text, "scenes/Case.json", report);
    if (std::string(c.rule).empty()) {
        EXPECT_TRUE(doc.has_value()) << report.ToString();
        EXPECT_TRUE(report.ok()) << report.ToString();
        return;
    }
    EXPECT_FALSE(doc.has_value());
    // Stops the test here on a wrong count, because the lines below index the first problem.
    ASSERT_EQ(report.size(), 1u) << report.ToString();
    EXPECT_EQ(report.problems()[0].file, "scenes/Case.json");
    EXPECT_EQ(report.problems()[0].rule, c.rule);
}

const int kLimit = kMaxContentNesting;

// The limit is 100 levels. For objects the innermost {} counts as one, so 99 openings around it
// are accepted and 100 are refused. The lists that are opened 100000 times and never closed must
// give the nesting rule and not "parse", which shows that the limit acts before the end of the
// text is reached. The case inside a wide document shows that depth is watched throughout, not
// just at the start.
INSTANTIATE_TEST_SUITE_P(
    Texts, Reader,
    ::testing::Values(
        ReaderCase{"LineAndBlockComments", "// a scene\n{\"objects\": [ /* none yet */ ]}", ""},
        ReaderCase{"ListsAtTheLimit", Repeat("[", kLimit) + Repeat("]", kLimit), ""},
        ReaderCase{"ObjectsAtTheLimit", Repeat("{\"a\":", kLimit - 1) + "{}" + Repeat("}", kLimit - 1), ""},
        ReaderCase{"ListsOneBeyond", Repeat("[", kLimit + 1) + Repeat("]", kLimit + 1), "nested-too-deeply"},
        ReaderCase{"ObjectsOneBeyond", Repeat("{\"a\":", kLimit) + "{}" + Repeat("}", kLimit),
                   "nested-too-deeply"},
        ReaderCase{"HundredThousandOpenLists", Repeat("[", 100000), "nested-too-deeply"},
        ReaderCase{"HundredThousandClosedLists", Repeat("[", 100000) + Repeat("]", 100000),
                   "nested-too-deeply"},
        ReaderCase{"HundredThousandObjects", Repeat("{\"children\":[", 100000), "nested-too-deeply"},
        ReaderCase{"DeepInsideAWideDocument",
                   "[1, 2, {\"x\": " + Repeat("[", 5000) + Repeat("]", 5000) + "}]", "nested-too-deeply"},
        ReaderCase{"CutOff", "{\"objects\": [", "parse"}, ReaderCase{"Empty", "", "parse"}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// Both texts go into one report, which keeps the problems in the order of the calls. In "[1,,]"
// the second comma is the fourth character, hence column 4.
TEST(ReaderMessages, NameTheLimitAndTheParsersPosition) {
    LoadReport report;
    ParseContentJson(Repeat("[", 300), "graphs/deep.json", report);
    ParseContentJson("[1,,]", "graphs/bad.json", report);
    EXPECT_THAT(report.Lines(),
                ::testing::ElementsAre(
                    "graphs/deep.json: nested-too-deeply: nested too deeply: lists and objects "
                    "may nest at most 100 levels",
                    ::testing::StartsWith("graphs/bad.json: parse: parse error at line 1, column 4")));
}

TEST(ReaderKeys, UnknownKeysInFileOrder) {
    LoadReport report;
    const Json doc =
        *ParseContentJson(R"({"name": 1, "zeta": 2, "active": 3, "alpha": 4})", "x.json", report);
    // Here zeta comes before alpha, as in the text; a container that sorts its keys would give
    // them the other way round.
    EXPECT_THAT(UnknownKeys(doc, {"name", "active"}), ::testing::ElementsAre("zeta", "alpha"));
    // A document that is not an object has no keys, so the answer is an empty list and not an
    // error.
    EXPECT_THAT(UnknownKeys(Json::array(), {"name"}), ::testing::IsEmpty());
}

}  // namespace
}  // namespace cs::testing
