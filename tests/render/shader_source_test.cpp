// Shader text for each GL dialect, and the uniform defaults read from data.
#include "platform/render/shader_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace cs {
namespace {

TEST(ShaderForDialect, TheBrowserGetsGlslEsWithAFragmentPrecisionAndNothingElseChanges) {
    // Starts with the newline that ends the version line, so each expected text is just another
    // first line joined to the same body.
    const std::string body = "\nin vec2 v_uv;\nvoid main() {}\n";
    const std::string desktop = "#version 330 core" + body;
    EXPECT_EQ(ShaderForDialect(desktop, ShaderDialect::Glsl330, true), desktop);
    EXPECT_EQ(ShaderForDialect(desktop, ShaderDialect::GlslEs300, false), "#version 300 es" + body);
    // GLSL ES 3.00 gives fragment shaders no default float precision, so one is declared, and it
    // must follow the version line, which has to come first.
    EXPECT_EQ(ShaderForDialect(desktop, ShaderDialect::GlslEs300, true),
              "#version 300 es\nprecision highp float;" + body);
    // A file that declares another version is left for the compiler to judge.
    EXPECT_EQ(ShaderForDialect("#version 450" + body, ShaderDialect::GlslEs300, true), "#version 450" + body);
}

class UniformDefaultsFile : public ::testing::Test {
  protected:
    test::TempDir dir;
    UniformDefaults Load(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the defaults are read back.
        std::ofstream(dir.Path() / UniformDefaults::kFile) << text;
        return UniformDefaults::Load(dir.Path(), report);
    }
    LoadReport report;
};

TEST_F(UniformDefaultsFile, FloatsAndColoursAreReadAndTheRestStartsAtZero) {
    UniformDefaults d = Load(R"({"shine": {"_Width": 0.18, "_Color": [1, 0.5, 0.25, 1]}})");
    EXPECT_TRUE(report.ok()) << report.ToString();
    // A lone number fills x and leaves the other three components at zero: 0.18 becomes (0.18, 0,
    // 0, 0).
    EXPECT_EQ(d.Get("shine", "_Width"), glm::vec4(0.18f, 0, 0, 0));
    EXPECT_EQ(d.Get("shine", "_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(d.Get("shine", "_Other"), glm::vec4(0.0f));
    // Values are kept per shader: the _Width given to shine does not reach dissolve.
    EXPECT_EQ(d.Get("dissolve", "_Width"), glm::vec4(0.0f));
}

TEST_F(UniformDefaultsFile, NoFileMeansNoDefaults) {
    UniformDefaults d = UniformDefaults::Load(dir.Path(), report);
    EXPECT_TRUE(report.ok());
    EXPECT_TRUE(d.all().empty());
}

struct BadFile {
    const char* name;
    const char* text;
    const char* rule;
    const char* location;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case shows its JSON.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.text;
}

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UniformDefaultsBadFile : public UniformDefaultsFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UniformDefaultsBadFile, IsReportedWithFileRuleAndPlaceAndKeepsTheGoodValues) {
    const BadFile& c = GetParam();
    UniformDefaults d = Load(c.text);
    // Stops here on any other count, since the checks below index the first problem.
    ASSERT_EQ(report.size(), 1u) << report.ToString();
    EXPECT_EQ(report.problems()[0].file, "shaders/uniform_defaults.json");
    EXPECT_EQ(report.problems()[0].rule, c.rule);
    EXPECT_EQ(report.problems()[0].location, c.location);
    // Only a fault inside one uniform has a good neighbour to keep: "shine._W" passes this check,
    // while "shine" and the empty location do not.
    if (std::string(c.location).find("shine.") == 0) {
        EXPECT_EQ(d.Get("shine", "_Good"), glm::vec4(2, 0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UniformDefaultsBadFile,
    ::testing::Values(BadFile{"NotJson", "{", "parse", ""}, BadFile{"NotAnObject", "[1]", "file-type", ""},
                      BadFile{"ShaderNotAnObject", R"({"shine": 3})", "field-type", "shine"},
                      BadFile{"Text", R"({"shine": {"_Good": 2, "_W": "wide"}})", "field-type", "shine._W"},
                      BadFile{"ThreeNumbers", R"({"shine": {"_Good": 2, "_C": [1, 2, 3]}})", "field-type",
                              "shine._C"},
                      BadFile{"TextInAColour", R"({"shine": {"_Good": 2, "_C": [1, 2, 3, "x"]}})",
                              "field-type", "shine._C"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
