// Scene and template files nested too deeply are refused with a problem naming the file, however
// the nesting comes about: within one file, or through templates placed inside templates.
#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "platform/core/log.h"

namespace cs::testing {
namespace {

// `levels` objects, each the only child of the one before, around `leaf`.
std::string Chain(int levels, const std::string& leaf) {
    return Repeat(R"({"name": "n", "children": [)", levels) + leaf + Repeat("]}", levels);
}

std::vector<std::string> Rules(const LoadReport& r) {
    std::vector<std::string> out;
    for (const LoadProblem& p : r.problems()) out.push_back(p.file + " " + p.rule);
    return out;
}

constexpr int kFarTooDeep = 100000;

TEST_F(ContentDirTest, ASceneNestedFarTooDeeplyIsOneProblemOfItsFile) {
    Write("scenes/Deep.json", R"({"objects": [)" + Chain(kFarTooDeep, R"({"name": "leaf"})") + "]}");
    LoadReport report;
    EXPECT_FALSE(BuildSceneFile(engine, "Deep", report));
    EXPECT_THAT(Rules(report), ::testing::ElementsAre("scenes/Deep.json nested-too-deeply"));

    // Loaded by name, it does not load and the problem reaches the error log.
    LogCapture capture;
    ASSERT_TRUE(engine.scenes().LoadScene("Deep"));
    Step();
    EXPECT_EQ(engine.scenes().GetSceneByName("Deep"), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring("scenes/Deep.json: nested-too-deeply: nested too deeply"));
}

TEST_F(ContentDirTest, ATemplateNestedFarTooDeeplyIsAProblemOfTheTemplate) {
    Write("templates/Deep.json", R"({"root": )" + Chain(kFarTooDeep, R"({"name": "leaf"})") + "}");
    Write("scenes/UsesDeep.json", R"({"objects": [{"template": "Deep", "name": "Copy"}]})");
    LoadReport report;
    EXPECT_FALSE(BuildSceneFile(engine, "UsesDeep", report));
    EXPECT_THAT(Rules(report), ::testing::ElementsAre("templates/Deep.json nested-too-deeply"));
}

struct ChainCase {
    const char* name;
    int links;            // templates placed inside each other, each `kLinkDepth` objects deep
    const char* problem;  // "" when the scene loads
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kLinkDepth = 40;  // each file on its own nests 82 levels: within the reader's limit

class TemplateChains : public ContentDirTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TemplateChains, CountEveryLevelOfEveryTemplate) {
    const ChainCase& c = GetParam();
    for (int i = 0; i < c.links; ++i) {
        const std::string leaf =
            i + 1 < c.links ? R"({"template": "Link)" + std::to_string(i + 1) + R"(", "name": "next"})"
                            : R"({"name": "end"})";
        Write("templates/Link" + std::to_string(i) + ".json", R"({"root": )" + Chain(kLinkDepth, leaf) + "}");
    }
    Write("scenes/Chain.json", R"({"objects": [{"template": "Link0", "name": "Start"}]})");
    LoadReport report;
    const bool built = BuildSceneFile(engine, "Chain", report);
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(built) << report.ToString();
        return;
    }
    EXPECT_FALSE(built);
    EXPECT_THAT(Rules(report), ::testing::Contains(std::string(c.problem)));
    EXPECT_THAT(report.ToString(),
                ::testing::HasSubstr("objects may nest at most 100 levels, templates included"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, TemplateChains,
    ::testing::Values(ChainCase{"TwoLinksFit", 2, ""},
                      ChainCase{"ThirdLinkGoesBeyond", 3, "templates/Link2.json nested-too-deeply"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::testing
