// Every kind of problem in a scene file is reported with its file, object path, component,
// field and reason, all at once, and a scene with problems places nothing.
#include <gmock/gmock.h>

#include "data/data_fixture.h"
#include "platform/core/log.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

// One mistake and the problem it must produce. An empty `field` means that the problem concerns
// the component as a whole, such as an unknown type.
struct ErrorCase {
    const char* name;
    const char* components;  // of object "/A" (which has a child "Kid"); "/B" is a plain object
    const char* component;
    const char* field;
    const char* rule;
    const char* reason;  // a part of the message
    const char* path = "/A";
    friend void PrintTo(const ErrorCase& c, std::ostream* os) {
        *os << c.name << ": " << c.component << "." << c.field;
    }
};

class LoadErrorTest : public ContentDirTest, public ::testing::WithParamInterface<ErrorCase> {};

// Puts the case's components into a scene that is otherwise valid, so the single problem reported
// can only come from them, and then compares each part of it.
TEST_P(LoadErrorTest, ReportedWithItsLocation) {
    const ErrorCase& c = GetParam();
    // Written for every case, though only BrokenTemplate refers to it. Its count is a string, so
    // the mistake lies in the template and not in the scene that uses it.
    Write("templates/broken.json",
          R"({"root": {"name": "R", "components": [{"type": "Probe", "count": "x"}]}})");
    // The text lands inside the components list, so a case may give several components with commas
    // between them, as MissingPicture does.
    Write("scenes/Case.json", std::string(R"({"objects": [
        {"name": "A", "components": [)") +
                                  c.components + R"(], "children": [{"name": "Kid"}]},
        {"name": "B"}]})");
    // Counted before the build, so that the comparison at the end shows whether the refused scene
    // left any root object behind.
    const size_t rootsBefore = engine.scenes().activeScene()->rootCount();
    LoadReport report;
    EXPECT_FALSE(BuildSceneFile(engine, "Case", report));
    ASSERT_EQ(report.size(), 1u) << report.ToString();
    const LoadProblem& p = report.problems()[0];
    // A mistake inside a template is reported against the template's own file, and the path "."
    // stands for the template's root instead of an object in the scene.
    const bool inTemplate = std::string(c.name) == "BrokenTemplate";
    EXPECT_EQ(p.file, inTemplate ? "templates/broken.json" : "scenes/Case.json");
    EXPECT_EQ(p.location, ObjectLocation(c.path, c.component, c.field));
    EXPECT_EQ(p.rule, c.rule);
    EXPECT_THAT(p.message, ::testing::HasSubstr(c.reason));
    // A frame runs before the second count, so roots that turn up only with the frame are noticed
    // too.
    Step();
    EXPECT_EQ(engine.scenes().activeScene()->rootCount(), rootsBefore);
}

// Several cases use things that do exist, to show that existence is not enough. Kid is a real
// child, but a scene needs an absolute path; /B is a real object, but it carries no Probe;
// ../scenes/Case points from the templates folder to the scene file just written, but is refused
// for where it leads. Others sit just outside what is allowed: 2.5 is not rounded to an integer,
// and a vec3 given two numbers is not filled up.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownComponent", R"({"type": "Nope"})", "Nope", "", "unknown-component",
                  "unknown component \"Nope\""},
        ErrorCase{"UnknownField", R"({"type": "Probe", "speeed": 1})", "Probe", "speeed", "unknown-field",
                  "unknown field"},
        ErrorCase{"WrongType", R"({"type": "Probe", "count": "three"})", "Probe", "count", "field-type",
                  "wrong type: expected an integer, found a string"},
        ErrorCase{"FractionForInteger", R"({"type": "Probe", "count": 2.5})", "Probe", "count", "field-type",
                  "expected an integer"},
        ErrorCase{"WrongListElement", R"({"type": "Probe", "numbers": [1, "x"]})", "Probe", "numbers",
                  "field-type", "element 1: wrong type"},
        ErrorCase{"ShortVector", R"({"type": "Probe", "offset": [1, 2]})", "Probe", "offset", "field-type",
                  "list of 3 numbers"},
        ErrorCase{"BadColour", R"({"type": "Probe", "tint": "#12"})", "Probe", "tint", "field-value",
                  "not #rrggbb"},
        ErrorCase{"UnknownEnumValue", R"({"type": "Probe", "mode": "Medium"})", "Probe", "mode",
                  "field-value", "unknown value \"Medium\""},
        ErrorCase{"DanglingObject", R"({"type": "Probe", "target": "/A/Missing"})", "Probe", "target",
                  "dangling-reference", "dangling reference"},
        ErrorCase{"RelativePathInScene", R"({"type": "Probe", "target": "Kid"})", "Probe", "target",
                  "object-path", "absolute"},
        ErrorCase{"ComponentMissingOnTarget", R"({"type": "Probe", "other": "/B"})", "Probe", "other",
                  "dangling-reference", "has no Probe"},
        ErrorCase{"MissingAsset", R"({"type": "Probe", "material": "nope"})", "Probe", "material",
                  "missing-asset", "missing asset \"nope\" of type Material"},
        ErrorCase{"MissingTemplate", R"({"type": "Probe", "cell": "nope"})", "Probe", "cell",
                  "missing-template", "missing template \"nope\""},
        ErrorCase{"BrokenTemplate", R"({"type": "Probe", "cell": "broken"})", "Probe", "count", "field-type",
                  "expected an integer", "."},
        ErrorCase{"TemplateNameEscapes", R"({"type": "Probe", "cell": "../scenes/Case"})", "Probe", "cell",
                  "missing-template", "leaves the content directory"},
        ErrorCase{"MissingPicture",
                  R"({"type": "RectTransform"}, {"type": "Image", "picture": "art/none.png"})", "Image",
                  "picture", "asset-path", "missing picture"},
        ErrorCase{"PictureEscapes", R"({"type": "Image", "picture": "../secret.png"})", "Image", "picture",
                  "asset-path", "leaves the content directory"},
        ErrorCase{"AbsolutePicture", R"({"type": "Image", "picture": "/etc/secret.png"})", "Image", "picture",
                  "asset-path", "absolute path"},
        ErrorCase{"DanglingRecord", R"({"type": "Probe", "record": {"category": "Img", "id": 99}})", "Probe",
                  "record", "dangling-reference", "dangling record reference: no Img record 99"},
        ErrorCase{"UnknownMethod",
                  R"({"type": "Probe", "calls": [{"target": "/A", "component": "Probe", "method": "Nope"}]})",
                  "Probe", "calls", "field-value", "unknown method Probe.Nope"},
        ErrorCase{
            "WrongArgument",
            R"({"type": "Probe", "calls": [{"target": "/A", "component": "Probe", "method": "Add", "argument": "x"}]})",
            "Probe", "calls", "field-type", "argument: wrong type"},
        ErrorCase{"MissingAnimController", R"({"type": "Animator", "controller": "nope"})", "Animator",
                  "controller", "missing-asset", "missing asset \"nope\" of type AnimatorController"},
        ErrorCase{"ScrollViewWithoutContent", R"({"type": "RectTransform"}, {"type": "ScrollView"})",
                  "ScrollView", "", "wiring", "needs its \"content\""}),
    ByName());

// One file holds six mistakes, four on A and two on its child K. Reading must go on after each of
// them: the unknown component does not hide the Probe after it, and the problems of A do not hide
// those of K.
TEST_F(ContentDirTest, AllProblemsOfAFileAreReportedAtOnceAndLogged) {
    Write("scenes/Many.json", R"({"objects": [
        // comments are allowed
        {"name": "A", "active": "yes", "components": [{"type": "Nope"}, {"type": "Probe", "count": true, "title": 3}],
         "children": [{"name": "K", "colour": 1, "components": [{"type": "Probe", "target": "/Z"}]}]}]})");
    LoadReport report;
    EXPECT_FALSE(BuildSceneFile(engine, "Many", report));
    std::vector<std::string> lines;
    // The texts are kept because the second half of the test looks for the same lines in the log.
    for (auto& p : report.problems()) lines.push_back(p.ToString());
    EXPECT_THAT(
        lines,
        ::testing::UnorderedElementsAre(
            "scenes/Many.json: /A: active: field-type: wrong type: expected a boolean, found a string",
            "scenes/Many.json: /A: Nope: unknown-component: unknown component \"Nope\"",
            "scenes/Many.json: /A: Probe.count: field-type: wrong type: expected an integer, found a boolean",
            "scenes/Many.json: /A: Probe.title: field-type: wrong type: expected a string, found an integer",
            "scenes/Many.json: /A/K: colour: unknown-field: unknown field \"colour\" of an object",
            "scenes/Many.json: /A/K: Probe.target: dangling-reference: dangling reference: no object at "
            "\"/Z\""));

    // Loaded by name, the scene does not load and every problem reaches the error log.
    LogCapture capture;
    // LoadScene succeeds although the file is full of mistakes, because the name is known and the
    // content is only built during Step(). The capture begins after the direct build above, so the
    // lines found in it come from this load.
    ASSERT_TRUE(engine.scenes().LoadScene("Many"));
    Step();
    // The failed scene is not kept under its name, not even as an empty one.
    EXPECT_EQ(engine.scenes().GetSceneByName("Many"), nullptr);
    for (auto& l : lines) EXPECT_TRUE(capture.Contains(l, LogLevel::Error)) << l;
}

TEST_F(ContentDirTest, BrokenJsonNamesTheFile) {
    // The text stops inside an open list, so the parser fails before there is any object to name;
    // the file and the position are all the problem can give.
    Write("scenes/Bad.json", "{\"objects\": [");
    LoadReport report;
    EXPECT_FALSE(BuildSceneFile(engine, "Bad", report));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.problems()[0].file, "scenes/Bad.json");
    EXPECT_EQ(report.problems()[0].rule, "parse");
    EXPECT_THAT(report.problems()[0].message, ::testing::HasSubstr("parse error at line 1"));
}

// The file outside the scenes folder is really written, so a false answer means that the name was
// refused and not that nothing was found. Fine shows that the lookup does find files that are in
// their place.
TEST_F(ContentDirTest, SceneNamesCannotLeaveTheContentDirectory) {
    Write("scenes/Fine.json", R"({"objects": []})");
    std::filesystem::create_directories(dir / "outside");
    Write("outside/Sneaky.json", R"({"objects": []})");
    EXPECT_TRUE(engine.scenes().Exists("Fine"));
    EXPECT_FALSE(engine.scenes().Exists("../outside/Sneaky"));
    // Joining a folder with an absolute path drops the folder in std::filesystem, so an absolute
    // name would reach the file without any "..". The name has no .json ending, just like the
    // other scene names.
    EXPECT_FALSE(engine.scenes().Exists((dir / "outside/Sneaky").string()));
}

}  // namespace
}  // namespace cs::testing
