// Fields that stand for others: the stretch preset of a rect transform and a label's text style.
// Either sets its fields first, so whatever is written beside it wins.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "support/case_name.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace cs::testing {
namespace {

// Builds a canvas with one panel from JSON fragments and compares the loaded components, or the
// lines of the load report, with expected values. The fixture writes this sheet into a temporary
// content folder before each test, and a test that needs another sheet overwrites it before
// building. The table-driven suites splice each case's fragment into the panel's component list,
// while the single tests cover a broken sheet, a missing one and the dump. Expected results rest
// on these values and on their order, so an edit here also changes the cases below.
const char* kStyles = R"(// two styles
{ "Title": {"fontSize": 64, "bold": true, "color": "#ff000080"},
  "Note": {"fontSize": 20, "alignment": "MiddleLeft"} })";

// Scene files read from a folder whose styles/text.json the test writes.
class Shorthands : public UiTest {
  protected:
    test::TempDir dir{"cs-styles"};
    // The base fixture's constructor has already installed the real content folder, so this second
    // install is what points scene loading at the temporary one.
    void SetUp() override { UseStyles(kStyles); }
    void UseStyles(const std::string& text) {
        // Does nothing when the folder already exists, so a test can call this again after SetUp.
        std::filesystem::create_directories(dir.Path() / "styles");
        // Opening truncates the old sheet, and the temporary stream closes at the end of this
        // statement, so the text is fully written before the install that follows.
        std::ofstream(dir.Path() / "styles/text.json") << text;
        InstallSceneFiles(engine, dir.Path());
    }
    // /Canvas/Panel with the given components.
    bool BuildPanel(const std::string& components, LoadReport& report) {
        // The fragment goes in verbatim between the brackets, so a caller may close the panel
        // itself and open a sibling object, as the broken-sheet test does.
        const std::string scene = CanvasScene(R"({"name": "Panel", "components": [)" + components + "]}");
        // The name given here is the prefix of every expected report line.
        const bool ok = BuildSceneFromText(engine, scene, "test.json", report);
        // Runs after a failed load too, so the broken cases also step a frame.
        Step();
        return ok;
    }
};

struct RectCase {
    const char* what;
    // Spliced in after the type and its comma, so it needs at least one field and no trailing
    // comma.
    const char* fields;      // of the rect transform
    glm::vec2 size, centre;  // on the 1080 x 1920 screen, y down
    friend void PrintTo(const RectCase& c, std::ostream* os) { *os << c.what; }
};

class StretchPreset : public Shorthands, public ::testing::WithParamInterface<RectCase> {};

TEST_P(StretchPreset, FillsTheParentSaveForTheFieldsBesideIt) {
    const RectCase& c = GetParam();
    LoadReport report;
    ASSERT_TRUE(BuildPanel(std::string(R"({"type": "RectTransform", )") + c.fields + "}", report))
        << report.ToString();
    const UiRect r = Get<RectTransform>("/Canvas/Panel")->ScreenRect();
    // Compared exactly, without tolerance; the cases are picked to give whole pixels.
    EXPECT_EQ(r.size, c.size);
    EXPECT_EQ(r.center(), c.centre);
}

// Size is the anchors' span of the parent plus sizeDelta: 1080 - 16 = 1064 and 1920 - 40 = 1880.
// anchoredPosition counts y upwards while the screen counts it downwards, so [10, 50] moves the
// centre from (540, 960) to (550, 910). With the pivot at the left edge a width of 1000 starts at
// x = 0, which puts the centre at 500 instead of 540. An anchorMax x of 0.5 leaves half the width,
// 540, centred at 270.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchPreset,
    ::testing::Values(RectCase{"alone", R"("preset": "stretch")", {1080, 1920}, {540, 960}},
                      RectCase{"an inset beside it",
                               R"("preset": "stretch", "sizeDelta": [-16, -40])",
                               {1064, 1880},
                               {540, 960}},
                      RectCase{
                          "fields written before it still win",
                          R"("sizeDelta": [-80, -100], "anchoredPosition": [10, 50], "preset": "stretch")",
                          {1000, 1820},
                          {550, 910}},
                      RectCase{"the pivot is its own",
                               R"("preset": "stretch", "pivot": [0, 1], "sizeDelta": [-80, 0])",
                               {1000, 1920},
                               {500, 960}},
                      RectCase{"anchors beside it win too",
                               R"("preset": "stretch", "anchorMax": [0.5, 1])",
                               {540, 1920},
                               {270, 960}}),
    [](const auto& info) { return CaseName(info.param.what); });

struct StyleCase {
    const char* what;
    const char* fields;  // of the label
    float fontSize;
    bool bold;
    glm::vec4 color;
    Alignment alignment;
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.what; }
};

class TextStyles : public Shorthands, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TextStyles, SetTheStylesFieldsSaveForTheFieldsBesideIt) {
    const StyleCase& c = GetParam();
    LoadReport report;
    ASSERT_TRUE(
        BuildPanel(std::string(R"({"type": "RectTransform"}, {"type": "Text", )") + c.fields + "}", report))
        << report.ToString();
    const Text* t = Get<Text>("/Canvas/Panel");
    // Every case must write "Hi" itself, since a style cannot set the text.
    EXPECT_EQ(t->text, "Hi");
    EXPECT_EQ(t->fontSize, c.fontSize);
    EXPECT_EQ(t->bold, c.bold);
    EXPECT_EQ(t->color, c.color);
    EXPECT_EQ(t->alignment, c.alignment);
}

// The alpha byte 80 of Title's colour is 128, hence 128 / 255; the exact comparison needs the same
// division here.
const glm::vec4 kRed{1, 0, 0, 128 / 255.f}, kWhite{1, 1, 1, 1};
// What a style leaves out keeps the label's own default: Title names no alignment, and Note
// neither bold nor colour. In the last case size 30 and white survive although "style" comes after
// them, while bold still comes from Title.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStyles,
    ::testing::Values(StyleCase{"alone", R"("style": "Title", "text": "Hi")", 64, true, kRed,
                                Alignment::MiddleCenter},
                      StyleCase{"another style", R"("style": "Note", "text": "Hi")", 20, false, kWhite,
                                Alignment::MiddleLeft},
                      StyleCase{"a field beside it", R"("style": "Title", "text": "Hi", "bold": false)", 64,
                                false, kRed, Alignment::MiddleCenter},
                      StyleCase{"a field written before it",
                                R"("fontSize": 30, "color": "#ffffff", "text": "Hi", "style": "Title")", 30,
                                true, kWhite, Alignment::MiddleCenter}),
    [](const auto& info) { return CaseName(info.param.what); });

struct BrokenCase {
    const char* what;
    const char* components;
    const char* error;  // one line of the report
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class BrokenShorthands : public Shorthands, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenShorthands, AreSceneProblemsNamingTheField) {
    const BrokenCase& c = GetParam();
    LoadReport report;
    EXPECT_FALSE(BuildPanel(c.components, report));
    // Compares the whole list, so a second problem fails the case as much as a wrong wording.
    EXPECT_EQ(report.Lines(), std::vector<std::string>{c.error});
}

// A line reads file, object path, component and field, problem code, then message. The styles are
// listed in the sheet's order, Title before Note, not alphabetically.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenShorthands,
    ::testing::Values(
        BrokenCase{
            "unknown preset", R"({"type": "RectTransform", "preset": "fill"})",
            R"(test.json: /Canvas/Panel: RectTransform.preset: unknown-preset: unknown layout preset "fill" )"
            R"((presets: stretch))"},
        BrokenCase{
            "preset that is no name", R"({"type": "RectTransform", "preset": true})",
            "test.json: /Canvas/Panel: RectTransform.preset: field-type: wrong type: expected a layout "
            "preset name, found a boolean"},
        BrokenCase{"unknown style", R"({"type": "RectTransform"}, {"type": "Text", "style": "Titel"})",
                   R"(test.json: /Canvas/Panel: Text.style: unknown-style: unknown text style "Titel" )"
                   R"((styles/text.json has Title, Note))"},
        BrokenCase{
            "style that is no name", R"({"type": "RectTransform"}, {"type": "Text", "style": ["Title"]})",
            "test.json: /Canvas/Panel: Text.style: field-type: wrong type: expected a text style name, "
            "found a list"}),
    [](const auto& info) { return CaseName(info.param.what); });

// A broken sheet says why once, in its own file; every label naming a style of it is a problem.
TEST_F(Shorthands, ABrokenStyleFileIsToldOnceAndItsLabelsAreProblems) {
    // Three entries with a different fault each: a wrong value type, a field no style may set, and
    // an entry that is no object.
    UseStyles(R"({"Title": {"fontSize": "big"}, "Greeting": {"text": "Hello"}, "Plain": 3})");
    LogCapture logs;
    LoadReport report;
    // The fragment closes Panel and opens Other, leaving the last list open for BuildPanel to
    // close. Two labels are needed to tell one report of the sheet from one per label.
    EXPECT_FALSE(BuildPanel(R"({"type": "RectTransform"}, {"type": "Text", "style": "Title"}]},
                               {"name": "Other", "components": [{"type": "RectTransform"},
                                {"type": "Text", "style": "Title"})",
                            report));
    const std::string unusable =
        R"(Text.style: unknown-style: no text style "Title": styles/text.json cannot )"
        R"(be loaded (the log says why))";
    // Each label gets its own problem, in scene order.
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{"test.json: /Canvas/Panel: " + unusable,
                                                        "test.json: /Canvas/Other: " + unusable}));
    std::vector<std::string> errors;
    // Keeps only errors that begin with the sheet's path, so unrelated log lines cannot break the
    // comparison.
    for (const LogLine& l : logs.Lines())
        if (l.level == LogLevel::Error && l.text.find("styles/text.json: ") == 0) errors.push_back(l.text);
    // Three lines for two labels: logging the sheet again for the second label would give six.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "styles/text.json: Title: fontSize: field-type: wrong type: expected a number, found a "
                  "string",
                  "styles/text.json: Greeting: text: unknown-field: a text style sets Text's fields but its "
                  "text and style, not \"text\"",
                  "styles/text.json: Plain: field-type: wrong type: expected an object of Text fields, found "
                  "an integer"}));
}

TEST_F(Shorthands, AMissingStyleFileIsAProblemOfTheLabelNamingAStyle) {
    // SetUp has already installed the folder, so this relies on the sheet being read when a label
    // needs it, not at install.
    std::filesystem::remove(dir.Path() / "styles/text.json");
    LoadReport report;
    EXPECT_FALSE(BuildPanel(R"({"type": "RectTransform"}, {"type": "Text", "style": "Title"})", report));
    // Only the number of problems is fixed here, not the wording.
    EXPECT_EQ(report.size(), 1u);
    // A fresh report keeps the first build's problem out of this one; a label that names no style
    // must load without any sheet.
    LoadReport plain;
    EXPECT_TRUE(BuildPanel(R"({"type": "RectTransform"}, {"type": "Text", "text": "no style"})", plain))
        << plain.ToString();
}

// A dump writes what the preset and the style set, and reads back the same.
TEST_F(Shorthands, DumpsWriteTheFieldsTheShorthandsSet) {
    LoadReport report;
    ASSERT_TRUE(BuildPanel(R"({"type": "RectTransform", "preset": "stretch", "sizeDelta": [-16, 0]},
                              {"type": "Text", "style": "Title", "text": "Hi"})",
                           report))
        << report.ToString();
    const Json dump = DumpObject(*Find("/Canvas/Panel"));
    // Components are dumped in the order the scene lists them, so the rect transform is 0 and the
    // label 1.
    const Json& rect = dump["components"][0];
    const Json& text = dump["components"][1];
    // The shorthand names are gone from the dump, which holds the resulting fields instead.
    EXPECT_FALSE(rect.contains("preset"));
    EXPECT_FALSE(text.contains("style"));
    // This value comes from the preset alone, while the sizeDelta below was written beside it.
    EXPECT_EQ(rect["anchorMax"], Json::array({1.0, 1.0}));
    EXPECT_EQ(rect["sizeDelta"], Json::array({-16.0, 0.0}));
    EXPECT_EQ(text["fontSize"], 64.0);
    EXPECT_EQ(text["bold"], true);
}

}  // namespace
}  // namespace cs::testing
