// Automation scripts: parsing of every step kind, and the runner against a fake game.
#include "automation/script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "automation/script_runner.h"
#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace cs::automation {
namespace {

// Checks the script parser and the frame-by-frame runner against an in-memory game. The parse
// tests turn script text into steps, or into an error that starts with file, line and reason. The
// runner tests parse a short script, put a ScriptRunner over the fake host and an output folder,
// and tick it until its status leaves Running. The fake answers from maps the test fills
// beforehand and records taps and screenshots in order, so each test sets the host up first and
// reads it back afterwards.
class FakeHost : public AutomationHost {
  public:
    // A key means the object exists and its value says whether it is active, so an inactive object
    // and a missing one stay two different cases.
    std::map<std::string, bool> active;
    std::map<std::string, std::string> labels;
    // Holds successful taps only, in order: a tap on an unknown path returns before it is
    // recorded.
    std::vector<std::string> taps;
    std::vector<std::string> screenshots;
    // DumpState hands this out unchanged, so a test can compare the dumped file with it byte for
    // byte.
    std::string state = R"({"coins":200})";

    bool Tap(const std::string& path, std::string* why) override {
        // Looks for the key, not its value: tapping an inactive object succeeds here, and only an
        // unknown path fails.
        if (!active.count(path)) {
            *why = "no object at " + path;
            return false;
        }
        taps.push_back(path);
        return true;
    }
    // An empty result stands for an unknown path. The runner needs it to report "no such object"
    // rather than "the object is inactive".
    std::optional<bool> IsActive(const std::string& path) override {
        auto it = active.find(path);
        if (it == active.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> LabelText(const std::string& path, std::string* why) override {
        auto it = labels.find(path);
        if (it == labels.end()) {
            *why = "no label at " + path;
            return std::nullopt;
        }
        return it->second;
    }
    std::map<std::string, std::string> fields;  // "PATH COMPONENT.FIELD" -> the value as JSON text
    std::optional<std::string> FieldValue(const std::string& path, const std::string& component,
                                          const std::string& field, std::string* why) override {
        // Joins the three arguments into the one key a test fills in: path "Bar", component
        // "Image" and field "fillAmount" give "Bar Image.fillAmount".
        auto it = fields.find(path + " " + component + "." + field);
        if (it == fields.end()) {
            *why = "no " + component + "." + field + " at " + path;
            return std::nullopt;
        }
        return it->second;
    }
    std::string DumpState() override { return state; }
    // Writes no file and always succeeds. It records the path it was given, which is how a test
    // sees where the runner wanted the picture.
    bool Screenshot(const std::string& file, std::string*) override {
        screenshots.push_back(file);
        return true;
    }
};

// Parses under the fixed name "t.txt", which is why the expected messages start with
// "t.txt:LINE:". A script that does not parse is recorded as a test failure and comes back empty,
// so the caller runs on; tests that index the steps must check their number first.
Script Parse(const std::string& text) {
    std::string error;
    auto s = ParseScript(text, "t.txt", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : Script{};
}

// Eleven lines give nine steps: the comment and the blank line make none, yet they still count
// towards the line numbers.
TEST(ScriptParse, EveryStepKind) {
    Script s = Parse(
        "# comment\n"
        "tap Canvas/Menu/Pack\n"
        "\n"
        "wait 1.5\n"
        "wait-active \"Canvas/Pack Screen\" 3\n"
        "expect-active Canvas/Menu\n"
        "expect-inactive Canvas/Popup\n"
        "expect-log Coin saved\n"
        "expect-text Canvas/Coins/Label \"1.2K coins\"\n"
        "dump-state state.json\n"
        "screenshot shots/a.png\n");
    // Must stop the test when it fails, since the lines below index up to steps[8].
    ASSERT_EQ(s.steps.size(), 9u);
    using K = Step::Kind;
    EXPECT_EQ(s.steps[0].kind, K::Tap);
    EXPECT_EQ(s.steps[0].path, "Canvas/Menu/Pack");
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[1].kind, K::Wait);
    EXPECT_DOUBLE_EQ(s.steps[1].seconds, 1.5);
    EXPECT_EQ(s.steps[2].kind, K::WaitActive);
    // The quotes are what let a path hold a space, and they are not part of the stored path.
    EXPECT_EQ(s.steps[2].path, "Canvas/Pack Screen");
    // The timeout of wait-active shares the `seconds` field with the length of a plain wait.
    EXPECT_DOUBLE_EQ(s.steps[2].seconds, 3.0);
    EXPECT_EQ(s.steps[3].kind, K::ExpectActive);
    EXPECT_EQ(s.steps[4].kind, K::ExpectInactive);
    EXPECT_EQ(s.steps[5].kind, K::ExpectLog);
    // expect-log takes the rest of its line as the text, so spaces need no quotes.
    EXPECT_EQ(s.steps[5].text, "Coin saved");
    EXPECT_EQ(s.steps[6].kind, K::ExpectText);
    EXPECT_EQ(s.steps[6].path, "Canvas/Coins/Label");
    EXPECT_EQ(s.steps[6].text, "1.2K coins");
    EXPECT_EQ(s.steps[7].kind, K::DumpState);
    EXPECT_EQ(s.steps[7].path, "state.json");
    EXPECT_EQ(s.steps[8].kind, K::Screenshot);
    EXPECT_EQ(s.steps[8].path, "shots/a.png");
}

TEST(ScriptParse, BadLinesNameTheLineAndReason) {
    struct Case {
        const char* text;
        // Only a prefix, so a row can leave out the tail of the message, such as the quoted step
        // after "(in: ".
        const char* expected;
    } cases[] = {
        {"tap A\nfly away\n", "t.txt:2: unknown step \"fly\""},
        {"wait soon\n", "t.txt:1: wait needs a number of seconds"},
        {"wait -1\n", "t.txt:1: wait needs a number"},
        {"tap\n", "t.txt:1: tap needs an object path"},
        {"tap \"A/B\n", "t.txt:1: unclosed quote"},
        {"wait-active A soon\n", "t.txt:1: the timeout must be a number"},
        {"screenshot\n", "t.txt:1: screenshot needs one file name"},
        {"expect-log\n", "t.txt:1: expect-log needs the text"},
        {"wait 1e300\n", "t.txt:1: wait is at most 600 s (in: wait 1e300)"},
        {"tap A\nwait 600.5\n", "t.txt:2: wait is at most 600 s"},
        {"wait-active A 10000000\n", "t.txt:1: the timeout is at most 600 s"},
        {"dump-state ../x.json\n", "t.txt:1: files are written inside the output folder"},
        {"dump-state /tmp/x.json\n", "t.txt:1: files are written inside the output folder"},
        {"screenshot a/../../x.png\n", "t.txt:1: files are written inside the output folder"},
        {"screenshot \"/abs/shot.png\"\n", "t.txt:1: files are written inside the output folder"},
        {"try\n", "t.txt:1: try needs a step"},
        {"try try tap A\n", "t.txt:1: try takes one step, not another try"},
        {"try fly\n", "t.txt:1: unknown step \"fly\""},
        {"try wait 1e300\n", "t.txt:1: wait is at most 600 s"},
        {"key\n", "t.txt:1: key needs escape or backspace"},
        {"key enter\n", "t.txt:1: key needs escape or backspace"},
        {"key escape now\n", "t.txt:1: key needs escape or backspace"},
        {"wheel\n", "t.txt:1: wheel needs an object path and a number"},
        {"wheel A\n", "t.txt:1: wheel needs a number of notches"},
        {"wheel A lots\n", "t.txt:1: wheel needs a number of notches"},
        {"wheel A 0\n", "t.txt:1: wheel needs a number of notches"},
        {"wheel A 1e9\n", "t.txt:1: wheel needs a number of notches"},
        {"wheel A 2 3\n", "t.txt:1: wheel needs a number of notches"},
        {"expect-field A Image.fillAmount\n", "t.txt:1: expect-field needs PATH COMPONENT.FIELD OP VALUE"},
        {"expect-field A fillAmount == 1\n", "t.txt:1: expect-field needs PATH COMPONENT.FIELD OP VALUE"},
        {"expect-field A Image. == 1\n", "t.txt:1: expect-field needs PATH COMPONENT.FIELD OP VALUE"},
        {"expect-field A Image.fillAmount ~ 1\n",
         "t.txt:1: the comparison must be ==, !=, <, <=, > or >=, not \"~\""},
        {"expect-field A Image.fillAmount >= full\n", "t.txt:1: >= compares numbers: \"full\" is not one"},
        {"expect-field A Image.fillAmount < 1e999\n", "t.txt:1: < compares numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "t.txt", &error)) << c.text;
        // rfind with position 0 can match at the very start only, which makes this a "starts with"
        // check; any other outcome is npos.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

// Input steps reuse the common step fields: the key name is kept in `text` and the wheel's notches
// in `seconds`. A leading "try" sets a flag on the step it precedes and adds no step, so four
// lines give four steps.
TEST(ScriptParse, KeysAndTheWheelAreInputSteps) {
    Script s = Parse("key escape\nkey backspace\nwheel \"/Canvas/A List\" -2.5\ntry wheel B 3\n");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].kind, Step::Kind::Key);
    EXPECT_EQ(s.steps[0].text, "escape");
    EXPECT_EQ(s.steps[1].text, "backspace");
    EXPECT_EQ(s.steps[2].kind, Step::Kind::Wheel);
    EXPECT_EQ(s.steps[2].path, "/Canvas/A List");
    // The sign survives parsing, so unlike a wait a wheel step may be negative. Zero is refused,
    // as the bad-line table shows.
    EXPECT_DOUBLE_EQ(s.steps[2].seconds, -2.5);
    EXPECT_TRUE(s.steps[3].tried);
}

// The limit is inclusive: 600 parses while 600.5 does not. "a/../state.json" holds a ".." but
// steps back only out of the folder it has just entered, so it stays inside and is accepted.
TEST(ScriptParse, LongestWaitAndFilesThatStayInsideAreAccepted) {
    Script s =
        Parse("wait 600\nwait-active A 600\ndump-state a/../state.json\nscreenshot \"shots/b c.png\"\n");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_DOUBLE_EQ(s.steps[0].seconds, kMaxWaitSeconds);
    EXPECT_DOUBLE_EQ(s.steps[1].seconds, kMaxWaitSeconds);
}

// A folder and a missing file give the same message, while an empty file loads as a script without
// steps.
TEST(ScriptLoad, AFolderOrAMissingFileCannotBeRead) {
    test::TempDir dir;
    std::string error;
    // On Linux a directory can be opened for reading and only the read itself fails, so a
    // successful open is not enough to tell a script from a folder.
    EXPECT_FALSE(LoadScript(dir.Path().string(), &error));
    EXPECT_EQ(error, "cannot read script " + dir.Path().string());
    EXPECT_FALSE(LoadScript(dir.File("none.txt"), &error));
    EXPECT_EQ(error, "cannot read script " + dir.File("none.txt"));
    // The temporary stream creates the file and closes it at the end of this statement, so an
    // empty file is on disk before the load below.
    std::ofstream(dir.File("empty.txt")).flush();
    auto empty = LoadScript(dir.File("empty.txt"), &error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->steps.empty()) << "an empty file is an empty script";
}

// Gives each runner test a fake host, a folder of its own and a helper that ticks to the end. The
// host outlives every runner a test builds, so its maps can be changed between ticks or between
// runners.
class Runner : public ::testing::Test {
  protected:
    FakeHost host;
    // Each test its own folder: ctest runs the tests of this fixture side by side.
    test::TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in declaration
    // order. This is only a path; the fixture does not create the folder.
    std::filesystem::path out = dir.Path() / "out";
    // Ticks at 0.1 s frames until the run ends (at most `frames`); returns the frames used.
    int Run(ScriptRunner& r, int frames = 1000) {
        // Counts the ticks that returned Running; the one that ends the run is not included. With
        // the default limit a stuck script gives up after 1000 frames, or 100 s of script time, so
        // callers look at the status to learn how it ended.
        int n = 0;
        while (n < frames && r.Tick(0.1) == ScriptRunner::Status::Running) ++n;
        return n;
    }
};

// Pins which frame does what: the first tick taps A, the next four only wait, the sixth taps B and
// the seventh reports the end.
TEST_F(Runner, TapsAndWaitsTakeFrames) {
    host.active = {{"A", true}, {"B", true}};
    ScriptRunner r(Parse("tap A\nwait 0.5\ntap B\n"), host, out);
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Running);
    EXPECT_EQ(host.taps, std::vector<std::string>{"A"});
    // Five frames of 0.1 s pass during the wait, then B is tapped.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Running);
    EXPECT_EQ(host.taps.size(), 1u);
    // The wait ends and B is tapped in the same tick, yet the status is still Running: a run whose
    // last step is a tap passes one tick later.
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Running);
    EXPECT_EQ(host.taps.size(), 2u);
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Passed);
}

// The object is still inactive for five ticks, 0.5 s of the 1 s timeout, and then appears.
TEST_F(Runner, WaitActiveWaitsForTheObjectOrTimesOut) {
    host.active = {{"Popup", false}};
    ScriptRunner r(Parse("wait-active Popup 1\nexpect-active Popup\n"), host, out);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Running);
    host.active["Popup"] = true;
    // One tick ends the wait, checks expect-active and reports Passed, so an expectation that
    // holds uses no frame of its own.
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Passed);

    // The host is shared with the runner above, so the object has to be switched off again before
    // the timeout can be tested.
    host.active["Popup"] = false;
    ScriptRunner late(Parse("wait-active Popup 1\n"), host, out);
    Run(late);
    ASSERT_EQ(late.status(), ScriptRunner::Status::Failed);
    // A failure reads file, line, the step as written, then the reason. The timeout is printed as
    // "1", without trailing zeros.
    EXPECT_EQ(late.failure(), "t.txt:1: wait-active Popup 1: still inactive after 1 s");
}

// Runs each script on a new runner over the same host. The scripts can share it because
// expectations only read it and the one tap aims at a missing object, which records nothing.
TEST_F(Runner, ExpectationsPassAndFailWithLineAndReason) {
    host.active = {{"Menu", true}, {"Popup", false}};
    host.labels = {{"Coins", "200"}};
    struct Case {
        std::string script;
        std::string failure;  // empty: passes
    } cases[] = {
        {"expect-text Coins 200", ""},
        {"expect-text Coins 180", "t.txt:1: expect-text Coins 180: expected \"180\", got \"200\""},
        {"expect-text Nowhere 1", "t.txt:1: expect-text Nowhere 1: no label at Nowhere"},
        {"expect-active Menu\nexpect-inactive Popup", ""},
        {"expect-active Popup", "t.txt:1: expect-active Popup: the object is inactive"},
        {"expect-inactive Menu", "t.txt:1: expect-inactive Menu: the object is active"},
        {"expect-active Ghost", "t.txt:1: expect-active Ghost: no such object"},
        {"tap Ghost", "t.txt:1: tap Ghost: no object at Ghost"},
    };
    for (const Case& c : cases) {
        ScriptRunner r(Parse(c.script), host, out);
        Run(r);
        if (c.failure.empty()) {
            EXPECT_EQ(r.status(), ScriptRunner::Status::Passed) << c.script << ": " << r.failure();
        } else {
            EXPECT_EQ(r.status(), ScriptRunner::Status::Failed) << c.script;
            // Compares the whole message, unlike the parse errors, so the wording of a reason
            // cannot change without this table.
            EXPECT_EQ(r.failure(), c.failure);
        }
    }
}

// Everything after the comparison is the value, so "Not enough Image parts!" needs no quotes.
// Quotes around the whole value are dropped, as the colour list shows.
TEST(ScriptParse, ExpectFieldTakesAPathAFieldAComparisonAndTheRestAsTheValue) {
    Script s = Parse(
        "expect-field \"Canvas/Loading Bar/Fill\" Image.fillAmount >= 0.9\n"
        "expect-field Canvas/Status Text.text == Not enough Image parts!\n"
        "try expect-field Canvas/Tint Image.color == \"[1, 1, 1, 1]\"\n");
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].kind, Step::Kind::ExpectField);
    EXPECT_EQ(s.steps[0].path, "Canvas/Loading Bar/Fill");
    // Component and field stay joined by their dot in the parsed step.
    EXPECT_EQ(s.steps[0].text, "Image.fillAmount");
    EXPECT_EQ(s.steps[0].op, ">=");
    // The value is kept as text because the kind of comparison depends on the field, which is only
    // known once the host has read it.
    EXPECT_EQ(s.steps[0].value, "0.9");
    EXPECT_EQ(s.steps[1].value, "Not enough Image parts!");
    EXPECT_EQ(s.steps[2].value, "[1, 1, 1, 1]");
    EXPECT_TRUE(s.steps[2].tried);
}

// A field read through the host, compared by its kind: numbers within the tolerance (a float
// field reads back as its nearest double), flags, texts as written, lists element by element.
struct FieldCase {
    const char* name;
    const char* value;    // the field as the host writes it
    const char* step;     // after "expect-field Bar Image.fillAmount "
    const char* failure;  // after "t.txt:1: expect-field Bar Image.fillAmount STEP: "; null: passes
};
// GoogleTest finds this by argument-dependent lookup and uses it to show a failing case in words
// instead of raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name << ": " << c.value << " " << c.step;
}

// Adds the parameter through WithParamInterface because Runner already derives from Test;
// TestWithParam would bring in a second Test base.
class FieldStep : public Runner, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldStep, ComparesTheFieldAsItsTableReadsIt) {
    const FieldCase& c = GetParam();
    host.fields = {{"Bar Image.fillAmount", c.value}};
    // Serves both as the script and as the middle of the expected message, so the two cannot drift
    // apart.
    const std::string line = std::string("expect-field Bar Image.fillAmount ") + c.step;
    ScriptRunner r(Parse(line + "\n"), host, out);
    Run(r);
    if (!c.failure) {
        EXPECT_EQ(r.status(), ScriptRunner::Status::Passed) << r.failure();
    } else {
        EXPECT_EQ(r.status(), ScriptRunner::Status::Failed);
        // For the value 1.0 and the step "> 1" this gives "t.txt:1: expect-field Bar
        // Image.fillAmount > 1: expected > 1: the field is 1.0".
        EXPECT_EQ(r.failure(), "t.txt:1: " + line + ": " + c.failure);
    }
}

// The values are JSON text, so texts carry their quotes. 0.8999999761581421 is about 2.4e-8 below
// 0.9 and must still count as equal, while 0.949999988079071 must fall short of 1. The field's
// kind decides how the script's value is read: the text "12" equals 12 as written, but the number
// 3 refuses the word "three".
INSTANTIATE_TEST_SUITE_P(
    Runner, FieldStep,
    ::testing::Values(
        FieldCase{"float equals its decimal", "0.8999999761581421", "== 0.9", nullptr},
        FieldCase{"full bar", "1.0", ">= 1", nullptr},
        FieldCase{"short of full", "0.949999988079071", ">= 1",
                  "expected >= 1: the field is 0.949999988079071"},
        FieldCase{"not above itself", "1.0", "> 1", "expected > 1: the field is 1.0"},
        FieldCase{"below", "0.25", "< 0.5", nullptr}, FieldCase{"at most itself", "0.5", "<= 0.5", nullptr},
        FieldCase{"different", "3", "!= 3", "expected != 3: the field is 3"},
        FieldCase{"other number", "3", "== 4", "expected == 4: the field is 3"},
        FieldCase{"number against a word", "3", "== three",
                  "expected == three: the field is a number (3); \"three\" is not"},
        FieldCase{"text as written", "\"Not enough Image parts!\"", "== Not enough Image parts!", nullptr},
        FieldCase{"text that looks like a number", "\"12\"", "== 12", nullptr},
        FieldCase{"other text", "\"Ready\"", "== Pushed", "expected == Pushed: the field is \"Ready\""},
        FieldCase{"text is not ordered", "\"Ready\"", "> 1",
                  "expected > 1: the field is a text (\"Ready\"): only numbers are ordered"},
        FieldCase{"flag", "true", "== true", nullptr},
        FieldCase{"other flag", "true", "== false", "expected == false: the field is true"},
        FieldCase{"flag against a word", "true", "== yes",
                  "expected == yes: the field is true or false (true); \"yes\" is not"},
        FieldCase{"list element by element", "[1.0,0.5,0.25,1.0]", "== [1, 0.5, 0.25, 1]", nullptr},
        FieldCase{"list of another length", "[1.0,0.5]", "== [1, 0.5, 0]",
                  "expected == [1, 0.5, 0]: the field is [1.0,0.5]"},
        FieldCase{"unset reference", "null", "== null", nullptr}),
    [](const auto& info) {
        // GoogleTest takes no spaces in test names, so every other character becomes an
        // underscore: "full bar" turns into "full_bar". Two cases whose names differ only in
        // punctuation would clash.
        std::string n;
        for (char ch : std::string(info.param.name))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// No field is set on the fake, so the read returns nothing and the host's own reason ends the
// failure message.
TEST_F(Runner, AFieldTheHostCannotReadFailsWithItsReason) {
    ScriptRunner r(Parse("expect-field Bar Slider.value == 1\n"), host, out);
    Run(r);
    ASSERT_EQ(r.status(), ScriptRunner::Status::Failed);
    EXPECT_EQ(r.failure(), "t.txt:1: expect-field Bar Slider.value == 1: no Slider.value at Bar");
}

TEST_F(Runner, ATriedStepThatFailsIsLoggedAndTheRunGoesOn) {
    host.active = {{"A", true}, {"Popup", false}};
    // Must exist before the run, since the checks below look for the lines the runner logs as it
    // skips steps.
    LogCapture log;
    ScriptRunner r(Parse("try tap Ghost\ntry wait-active Popup 0.3\ntry tap A\nexpect-active A\n"), host,
                   out);
    Run(r);
    EXPECT_EQ(r.status(), ScriptRunner::Status::Passed) << r.failure();
    EXPECT_EQ(host.taps, std::vector<std::string>{"A"}) << "a tried step that can run, runs";
    // A skipped step is logged with the same line, step text and reason a failure would have,
    // including the word "try".
    EXPECT_TRUE(log.ContainsSubstring("Skipped t.txt:1: try tap Ghost: no object at Ghost"));
    EXPECT_TRUE(
        log.ContainsSubstring("Skipped t.txt:2: try wait-active Popup 0.3: still inactive after 0.3 s"));
    EXPECT_FALSE(log.ContainsSubstring("Skipped t.txt:3"));
}

// Failed is final: the tap after the failed expectation does not run, and a further tick changes
// nothing.
TEST_F(Runner, FailureStopsTheRun) {
    host.active = {{"A", true}};
    host.labels = {{"L", "x"}};
    ScriptRunner r(Parse("expect-text L y\ntap A\n"), host, out);
    Run(r);
    EXPECT_EQ(r.status(), ScriptRunner::Status::Failed);
    EXPECT_TRUE(host.taps.empty());
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Failed);
}

// Only lines logged after the runner is built count, so the same log can satisfy one script and
// not the next.
TEST_F(Runner, ExpectLogSeesLinesWrittenSinceTheScriptStarted) {
    Log::Info("Written before the script");
    ScriptRunner r(Parse("wait 0.1\nexpect-log Coin saved: 150\n"), host, out);
    // The frame that starts the wait does not count towards it, so a 0.1 s wait is still running
    // after one 0.1 s tick. That leaves room to log the line before the second tick looks for it.
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Running);
    Log::Info("Coin saved: 150 (was 200)");
    EXPECT_EQ(r.Tick(0.1), ScriptRunner::Status::Passed);

    // Both earlier lines are already in the log when this runner is built, so the text it looks
    // for is there but too old to count.
    ScriptRunner old(Parse("expect-log Written before"), host, out);
    Run(old);
    EXPECT_EQ(old.status(), ScriptRunner::Status::Failed);
    EXPECT_NE(old.failure().find("no log line since the script started contains \"Written before\""),
              std::string::npos);
}

// Neither the output folder nor "dumps" exists beforehand, so the run passes only if the runner
// creates the folders it writes into.
TEST_F(Runner, DumpStateAndScreenshotWriteIntoTheOutputFolder) {
    ScriptRunner r(Parse("dump-state dumps/state.json\nscreenshot shot.png\n"), host, out);
    Run(r);
    ASSERT_EQ(r.status(), ScriptRunner::Status::Passed) << r.failure();
    std::ifstream f(out / "dumps/state.json");
    // Reads the raw characters, so the final newline that the runner adds to the state is part of
    // the comparison.
    std::string json((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(json, host.state + "\n");
    EXPECT_EQ(host.screenshots, std::vector<std::string>{(out / "shot.png").string()});
}

// A link inside the output folder must not carry a file out of it.
TEST_F(Runner, LinksOutOfTheOutputFolderAreRefused) {
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    // The target comes first and the link second. Both parent folders have to exist by now, which
    // is why they are created above.
    std::filesystem::create_directory_symlink(dir.Path() / "elsewhere", out / "link");
    struct Case {
        std::string script;
        int line;
    } cases[] = {{"dump-state link/state.json", 1}, {"wait 0.1\nscreenshot link/shot.png", 2}};
    for (const Case& c : cases) {
        ScriptRunner r(Parse(c.script), host, out);
        Run(r);
        ASSERT_EQ(r.status(), ScriptRunner::Status::Failed) << c.script;
        EXPECT_EQ(r.failure().rfind("t.txt:" + std::to_string(c.line) + ":", 0), 0u) << r.failure();
        EXPECT_NE(r.failure().find(kOutsideOutput), std::string::npos) << r.failure();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "elsewhere"));
    // The refusal must come before the host is asked: the fake records every request, so an empty
    // list shows that none was made.
    EXPECT_TRUE(host.screenshots.empty());
}

}  // namespace
}  // namespace cs::automation
