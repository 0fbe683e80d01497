// The cardsmith executable as a player or a script author meets it: exit codes, one-line
// messages, the no-display fallback, screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <vector>

#include "platform/render/image_io.h"
#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

using test::kBinary;
using test::Result;
using test::RunCardsmith;

// Base of the tests that start the real executable. Each test gets its own temporary folder for
// scripts, saves and pictures, so a run leaves nothing behind for the next one.
class Cli : public ::testing::Test {
  protected:
    test::TempDir tmp{"cs-cli"};
    // Initialised from tmp, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    const fs::path dir = tmp.Path();
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so a missing executable
        // gives this one message and not a string of odd exit codes.
        ASSERT_TRUE(fs::exists(kBinary)) << "build the cardsmith target first: " << kBinary;
    }
    // Puts a text into the test's folder and returns the full path for the command line. Writing
    // the same name again replaces the earlier text.
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes with this statement, so the file is complete before the
        // executable reads it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

// Past the file-size limit (ulimit -f) the save cannot be written: the run says so and goes on
// instead of being killed by the system's signal without a line.
// A new save cannot be made at all; the prepared one is shown read-only, as on a full disk.
struct SizeLimit {
    const char* name;
    // The number handed to ulimit -f in the shell that starts the run.
    int kilobytes;
    bool preparedSave;  // the prepared save (20 KB) rather than a new one
    const char* says;   // after "[error] Save file PATH "
};
void PrintTo(const SizeLimit& c, std::ostream* os) {
    *os << c.name;
}
// Cli already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CliFileSizeLimit : public Cli, public ::testing::WithParamInterface<SizeLimit> {};

TEST_P(CliFileSizeLimit, TheSaveSaysSoAndTheRunEnds) {
    const fs::path save = dir / "limited.db";
    if (GetParam().preparedSave) {
        fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
        // The copy takes over the permissions of the content file. Write access is added so that a
        // read-only source cannot be the reason for the failure; only the size limit may be.
        fs::permissions(save, fs::perms::owner_write, fs::perm_options::add);
    }
    // The limit stands in the shell command before the executable, so it holds for that run and
    // not for the test process.
    const Result r = RunCardsmith("--headless --frames 30 --save '" + save.string() + "'",
                                  "ulimit -f " + std::to_string(GetParam().kilobytes) + ";");
    // A save that cannot be written is no reason to fail: all 30 frames run and the exit code
    // stays 0.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("[error] Save file " + save.string() + " " + GetParam().says), std::string::npos)
        << r.out;
}
// The prepared save is already larger than its limit when the run starts, so it can be opened and
// read but not written. The new one fails while it is being created, hence the different wording.
INSTANTIATE_TEST_SUITE_P(Cases, CliFileSizeLimit,
                         ::testing::Values(SizeLimit{"NewSave", 4, false, "cannot be used"},
                                           SizeLimit{"PreparedSave", 8, true, "cannot be written now"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Mean brightness and the number of distinct coarse colours: a blank picture has one colour.
std::pair<float, size_t> Variety(const Bitmap& img) {
    std::set<int> colours;
    double sum = 0;
    // Every fourth pixel in both directions is enough for a blank check: a picture of 540 x 960
    // gives 135 x 240 = 32400 samples.
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            auto p = img.At(x, y);
            // Keeps the top three bits of each channel, which gives at most 512 colours, so slight
            // shading does not count as variety. For example (255, 128, 0) becomes 7, 4 and 0,
            // packed as 448 + 32 + 0 = 480.
            colours.insert((p.r >> 5) << 6 | (p.g >> 5) << 3 | (p.b >> 5));
            // 765 is 3 x 255, so a white pixel adds 1 and a black one 0.
            sum += (p.r + p.g + p.b) / 765.0;
        }
    return {float(sum / ((img.width / 4) * (img.height / 4))), colours.size()};
}

// With no display, `cardsmith` alone plays the tour of the whole game from the start scene on a
// new save in its output folder: every screen's screenshot is drawn, the trade leads back to the
// menu, and the player's own save is not touched.
TEST_F(Cli, WithoutADisplayItSaysSoAndPlaysTheTourOnANewSave) {
    const fs::path shots = dir / "shots";
    fs::create_directories(shots);
    std::ofstream(shots / "tour-save.db") << "left from an earlier tour";  // replaced by a new save
    // Remembers the save's time before the run, or that there was none; the end of the test
    // compares against whichever it was.
    const auto playerSave = fs::exists(SaveStore::DefaultPath())
                                ? std::optional(fs::last_write_time(SaveStore::DefaultPath()))
                                : std::nullopt;
    // Seed 1: an opponent that deals (some draws make it keep negotiating; the tour then denies).
    Result r = RunCardsmith("--seed 1 --output '" + shots.string() + "'",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 300);
    ASSERT_EQ(r.code, 0) << r.out;
    std::string first = r.out.substr(0, r.out.find('\n'));
    // rfind with position 0 matches only at the very start, so this is a test for a prefix.
    EXPECT_EQ(first.rfind("cardsmith: no display available (", 0), 0u) << r.out;
    EXPECT_NE(first.find("tour.txt headless on the save " + (shots / "tour-save.db").string() +
                         ", screenshots in " + shots.string()),
              std::string::npos)
        << first;
    // Every picture must exist, have the expected size and hold more than 20 coarse colours. A
    // blank screen has one, so a screen that failed to draw is caught even though its file was
    // written.
    for (const char* shot :
         {"tour-01-loading.png", "tour-02-menu.png", "tour-03-packs.png", "tour-04-pack-opening.png",
          "tour-05-pack-result.png", "tour-06-maker-choice.png", "tour-07-maker-card.png",
          "tour-08-inventory.png", "tour-09-trade.png", "tour-10-trade-offer.png", "tour-11-trade-ending.png",
          "tour-12-menu-after-trade.png", "tour-13-sell.png", "tour-14-sell-confirm.png",
          "tour-15-exchange.png", "tour-16-menu.png"}) {
        Bitmap img;
        ASSERT_TRUE(LoadImageFile((shots / shot).string(), img, nullptr)) << shot << "\n" << r.out;
        EXPECT_EQ(img.width, 540);
        EXPECT_EQ(img.height, 960);
        EXPECT_GT(Variety(img).second, 20u) << shot << " looks blank";
    }
    EXPECT_NE(r.out.find("Trade End signal"), std::string::npos) << "the trade was dealt";
    // The tour's own save: a new player's pack bought, a card made and traded, the card received sold.
    SaveStore store((shots / "tour-save.db").string());
    // Opened only after the run has ended, so these are the values that really reached the file.
    EXPECT_TRUE(store.KeyExists("ownImage"));
    EXPECT_GT(store.Load<int>("Coin", 0), 0) << "the sale paid";
    std::ifstream in(shots / "tour-state.json");
    // With exceptions switched off, a broken file gives a discarded value, which the assertion
    // below turns into an ordinary failure.
    const auto state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    // This dump is from the end of the tour and the next from just after the trade. Read together
    // they show one card after the trade and none after the sale.
    EXPECT_TRUE(state["cards"].empty()) << "the card received in the trade was sold";
    std::ifstream traded(shots / "tour-after-trade.json");
    const auto afterTrade = nlohmann::json::parse(traded, nullptr, false);
    ASSERT_FALSE(afterTrade.is_discarded());
    EXPECT_EQ(afterTrade["cards"].size(), 1u) << "the made card went over the table and one came back";
    // Two cases, as the machine may or may not have a save of its own: an existing one must keep
    // its time, and a missing one must still be missing.
    if (playerSave) {
        EXPECT_EQ(fs::last_write_time(SaveStore::DefaultPath()), *playerSave)
            << "the player's save was played";
    } else {
        EXPECT_FALSE(fs::exists(SaveStore::DefaultPath())) << "the tour made the player's save";
    }
}

// A run that names its own scene or script plays that headless instead of the tour.
TEST_F(Cli, WithoutADisplayANamedSceneRunsHeadless) {
    // Names a real video driver but takes away the displays it needs, so the fallback has to come
    // from the failed start and not from an unset variable.
    Result r = RunCardsmith("--save :memory: --scene Showcase --frames 3",
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("cardsmith: no display available (", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("running scene Showcase headless"), std::string::npos) << r.out;
    // The whole output must be free of the word, so not even a notice about the tour may appear.
    EXPECT_EQ(r.out.find("tour"), std::string::npos) << r.out;
}

// The start scene starts the analytics SDK; every outcome of its check is logged.
struct AnalyticsCase {
    const char* name;
    const char* analytics;  // --analytics; empty: the SDK's own outcome
    // Lines that must appear in this order. Their number also tells the test which outcome it has:
    // one line means success, more mean failure.
    std::vector<std::string> lines;
};
void PrintTo(const AnalyticsCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each row the temporary folder of Cli and the parameter of its table.
class CliStartAnalytics : public Cli, public ::testing::WithParamInterface<AnalyticsCase> {};

TEST_P(CliStartAnalytics, TheStartSceneLogsTheOutcome) {
    const AnalyticsCase& c = GetParam();
    // 400 frames of 1/60 s are about 6.7 s, long enough for an answer delayed by 3 s and for the
    // app open ad.
    std::string args = "--headless --save :memory: --frames 400";
    if (*c.analytics) args += std::string(" --analytics ") + c.analytics;
    Result r = RunCardsmith(args);
    EXPECT_EQ(r.code, 0) << r.out;
    size_t at = 0;
    for (const std::string& line : c.lines) {
        // Each search starts where the previous line was found, which turns the list into a check
        // of the order and not only of presence.
        at = r.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << r.out;
    }
    // Looks for the opposite outcome, which must not be logged. The failure text reads "Analytics
    // not initialized", so searching for "Analytics initialized" does not match it by accident.
    EXPECT_EQ(r.out.find(c.lines.size() == 1 ? "not initialized" : "Analytics initialized"),
              std::string::npos)
        << r.out;
    // The app open ad must show in every row: a failed analytics check may not hold up the way to
    // the menu.
    EXPECT_NE(r.out.find("Showing app open ad."), std::string::npos) << "the menu came all the same\n"
                                                                     << r.out;
}

// The last two rows log the same failure. In the third the answer is delayed by 3 s, so the ad's
// line must come before it, which shows that a late answer is still handled after the start scene
// has gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliStartAnalytics,
    ::testing::Values(
        AnalyticsCase{"Available", "", {"[info] Firebase Analytics initialized"}},
        AnalyticsCase{"Missing",
                      "UnavailableMissing",
                      {"[error] Could not resolve all Firebase dependencies: UnavailableMissing",
                       "[info] Firebase Analytics not initialized"}},
        AnalyticsCase{"AnswerAfterTheStartSceneIsGone",
                      "UnavailableMissing,delay=3",
                      {"[info] Showing app open ad.",
                       "[error] Could not resolve all Firebase dependencies: UnavailableMissing",
                       "[info] Firebase Analytics not initialized"}}),
    [](const ::testing::TestParamInfo<AnalyticsCase>& i) { return std::string(i.param.name); });

// The second of three steps fails. The message must give the script's path, the line, the step as
// written and both texts, and the run must end with exit code 1.
TEST_F(Cli, FailingExpectationStopsWithLineAndReason) {
    std::string script = Write("s.txt",
                               "wait 0.1\n"
                               "expect-text \"Table/Cards/Card 1/Name\" \"Frost Giant\"\n"
                               "screenshot never.png\n");
    Result r = RunCardsmith("--headless --save :memory: --scene Showcase --script '" + script +
                            "' --output '" + dir.string() + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(
        r.out.find("cardsmith: script failed: " + script +
                   ":2: expect-text \"Table/Cards/Card 1/Name\" \"Frost Giant\": expected \"Frost Giant\", "
                   "got \"Ember Drake\""),
        std::string::npos)
        << r.out;
    // The step after the failing one would have made this file, so its absence proves that the
    // script stopped at once.
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// The same scene with expectations that hold: the exit code is 0, and the picture asked for on the
// command line is saved in addition to what the script does.
TEST_F(Cli, PassingScriptAndFinalScreenshot) {
    std::string script =
        Write("s.txt", "wait-active \"Table/Cards/Card 2\" 1\nexpect-text \"Table/Sign\" \"Trade table\"\n");
    std::string shot = (dir / "end.png").string();
    Result r = RunCardsmith("--headless --save :memory: --seed 7 --scene Showcase --script '" + script +
                            "' --screenshot '" + shot + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    Bitmap img;
    ASSERT_TRUE(LoadImageFile(shot, img, nullptr)) << r.out;
    auto [brightness, colours] = Variety(img);
    EXPECT_GT(colours, 20u);
    // The variety check alone would accept a nearly black picture with faint noise; the mean
    // brightness rules that out.
    EXPECT_GT(brightness, 0.1f);
}

// A command line the game refuses: one line that starts with `message`, and the exit code.
// "{script}" in the arguments and the message stands for a file holding `script`.
struct BadUsage {
    const char* name;
    std::string args;
    // 2 for a command line or script that is refused before play, as opposed to 1 for a script
    // step that fails and 3 for broken content.
    int code;
    // Only the start of the output is compared, so a row can leave out an ending that does not
    // matter to it.
    std::string message;
    std::string script;
};
void PrintTo(const BadUsage& c, std::ostream* os) {
    *os << c.name;
}

class CliBadUsage : public Cli, public ::testing::WithParamInterface<BadUsage> {};

// Runs one refused command line and checks the exit code, the start of the message and its length.
// The limit of one line also catches a usage text or a stack of follow-on errors.
TEST_P(CliBadUsage, GivesOneClearLine) {
    const BadUsage& c = GetParam();
    auto fill = [&](std::string text) {
        const std::string file = dir.string() + "/s.txt";
        // The 8 is the length of "{script}". The loop ends when no placeholder is left, so a text
        // may hold several or none.
        for (size_t at; (at = text.find("{script}")) != std::string::npos;) text.replace(at, 8, file);
        return text;
    };
    if (!c.script.empty()) Write("s.txt", c.script);
    Result r = RunCardsmith(fill(c.args));
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_EQ(r.out.rfind(fill(c.message), 0), 0u) << r.out;
    // Counts line ends, so a message with or without a final one passes and a second line does
    // not.
    EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

// Keeps a row from opening a window or touching the player's save if its command line is accepted
// by mistake.
const std::string kHeadless = "--headless --save :memory: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadUsage,
    ::testing::Values(
        BadUsage{"UnknownFlag", "--no-such-flag", 2,
                 "cardsmith: The following argument was not expected: --no-such-flag"},
        BadUsage{"FramesNotANumber", "--frames many", 2,
                 "cardsmith: --frames: many is not a whole number from 1 to 10000000"},
        BadUsage{"FramesAndSeconds", "--frames 3 --seconds 2", 2, "cardsmith: --frames excludes --seconds"},
        BadUsage{"FramesZero", "--frames 0", 2,
                 "cardsmith: --frames: 0 is not a whole number from 1 to 10000000 "},
        BadUsage{"FramesTooLargeForAnyInteger", kHeadless + "--frames 99999999999999999999", 2,
                 "cardsmith: --frames: 99999999999999999999 is not a whole number from 1 to 10000000 "},
        BadUsage{"FramesFraction", "--frames 1.5", 2, "cardsmith: --frames: 1.5 is not a whole number"},
        BadUsage{"SecondsZero", "--seconds 0", 2,
                 "cardsmith: --seconds: 0 is not a number above 0 and at most 100000 "},
        BadUsage{"SecondsNotANumber", kHeadless + "--seconds nan", 2,
                 "cardsmith: --seconds: nan is not a number above 0"},
        BadUsage{"SecondsInfinite", kHeadless + "--seconds inf", 2,
                 "cardsmith: --seconds: inf is not a number above 0"},
        BadUsage{"TimeScaleHuge", kHeadless + "--time-scale 1e30 --frames 3", 2,
                 "cardsmith: --time-scale: 1e30 is not a number from 0 to 100 "},
        BadUsage{"TimeScaleNotANumber", kHeadless + "--time-scale nan --frames 3", 2,
                 "cardsmith: --time-scale: nan is not a number from 0 to 100 "},
        BadUsage{"TimeScaleNegative", "--time-scale -1", 2,
                 "cardsmith: --time-scale: -1 is not a number from 0 to 100 "},
        BadUsage{"WidthTooSmall", "--width 10", 2,
                 "cardsmith: --width: 10 is not a whole number from 64 to 8192 "},
        BadUsage{"EmptySaveName", "--headless --frames 1 --save ''", 2,
                 "cardsmith: --save: needs a file name"},
        BadUsage{"MissingScript", "--headless --script /no/such/script.txt", 2,
                 "cardsmith: cannot read script /no/such/script.txt"},
        BadUsage{"ScriptIsAFolder", kHeadless + "--script '" CS_CONTENT_DIR "/scripts'", 2,
                 "cardsmith: cannot read script " CS_CONTENT_DIR "/scripts"},
        BadUsage{"ScriptLineWithoutPath", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:1: tap needs an object path", "tap\n"},
        BadUsage{"ScriptWaitsForEver", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:2: wait is at most 600 s", "wait 0.1\nwait 1e300\n"},
        BadUsage{"ScriptWaitsTenMillionSeconds", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:1: wait is at most 600 s", "wait 10000000\n"},
        BadUsage{"ScriptTimeoutForEver", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:1: the timeout is at most 600 s", "wait-active Canvas 1e300\n"},
        BadUsage{"ScriptDumpsAboveTheOutput", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:3: files are written inside the output folder",
                 "wait 0.1\n\ndump-state ../x.json\n"},
        BadUsage{"ScriptDumpsToAnAbsolutePath", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:1: files are written inside the output folder",
                 "dump-state /tmp/x.json\n"},
        BadUsage{"ScriptScreenshotClimbsOut", kHeadless + "--script '{script}'", 2,
                 "cardsmith: {script}:1: files are written inside the output folder",
                 "screenshot shots/../../x.png\n"},
        BadUsage{"NoContentFolder", "--headless --content /no/such/dir", 2,
                 "cardsmith: no content folder at /no/such/dir"},
        BadUsage{"NoSuchScene", kHeadless + "--scene Nowhere", 2, "cardsmith: there is no scene \"Nowhere\""},
        BadUsage{"SeedNegative", kHeadless + "--seed -1 --frames 1", 2,
                 "cardsmith: --seed: -1 is not a whole number from 0 to 18446744073709551615 "},
        BadUsage{
            "SeedBeyond64Bits", kHeadless + "--seed 18446744073709551616 --frames 1", 2,
            "cardsmith: --seed: 18446744073709551616 is not a whole number from 0 to 18446744073709551615 "},
        BadUsage{"MonkeySeedNegative", "monkey --actions 1 --seed -5", 2,
                 "cardsmith: --seed: -5 is not a whole number from 0 to 18446744073709551615 "},
        BadUsage{"AdsUnknownUnit", kHeadless + "--frames 1 --ads fill=0,nosuchunit.fill=0", 2,
                 "cardsmith: --ads: nosuchunit.fill: \"nosuchunit\" is neither an ad format"}),
    [](const ::testing::TestParamInfo<BadUsage>& i) { return std::string(i.param.name); });

// The largest values allowed still make a run that ends: the engine caps the fixed steps of a
// frame and the script's file stays in the output folder.
TEST_F(Cli, LargestAllowedValuesRunAndEnd) {
    // The path goes through "sub" and back, so it resolves to state.json inside the output folder.
    // What counts is where a path ends, not whether it contains "..".
    std::string script = Write("s.txt", "wait 0.05\ndump-state sub/../state.json\n");
    Result r = RunCardsmith(kHeadless + "--time-scale 100 --script '" + script + "' --output '" +
                            dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "state.json")) << r.out;
    // At scale 100 one frame asks for 100/60, about 1.67 s of game time. The engine must cut that
    // down and say so, or each frame would need more fixed steps than it can finish.
    EXPECT_NE(r.out.find("that time is dropped"), std::string::npos)
        << "100 x 1/60 s is more than a frame may step\n"
        << r.out;
}

// Breaks one file in a copy of the content and expects both the game and validate-content to
// refuse it with exit code 3. The game must also name the file.
TEST_F(Cli, BrokenContentDoesNotStart) {
    fs::copy(CS_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    // Opening the stream for writing empties the file first, so all that remains is this
    // unfinished list.
    std::ofstream(dir / "content" / "catalogue" / "effects.json") << "[ {\"id\": 0, ";  // cut off
    std::string content = (dir / "content").string();
    Result play = RunCardsmith("--headless --save :memory: --content '" + content + "'");
    EXPECT_EQ(play.code, 3) << play.out;
    EXPECT_NE(play.out.find("catalogue/effects.json"), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("the game does not start"), std::string::npos) << play.out;
    Result check = RunCardsmith("validate-content --content '" + content + "'");
    EXPECT_EQ(check.code, 3) << check.out;
    // The control: the shipped content passes the same command, so code 3 above comes from the
    // damage.
    Result good = RunCardsmith("validate-content");
    EXPECT_EQ(good.code, 0) << good.out;
}

// Packs that pass each file's own rules yet break the game: the content check refuses them.
struct BrokenPacks {
    const char* name;
    // Receives the packs folder of the test's own copy and may edit or delete files there freely.
    std::function<void(const fs::path& packs)> change;
    const char* expected;  // part of the output
};
void PrintTo(const BrokenPacks& c, std::ostream* os) {
    *os << c.name;
}

class CliBrokenPacks : public Cli, public ::testing::WithParamInterface<BrokenPacks> {};

// Damages a copy of the packs and expects validate-content to exit with 3 and to say why. The text
// is searched for anywhere, since other lines may surround it.
TEST_P(CliBrokenPacks, ValidateContentRefusesThem) {
    fs::copy(CS_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    GetParam().change(dir / "content" / "packs");
    Result check = RunCardsmith("validate-content --content '" + (dir / "content").string() + "'");
    EXPECT_EQ(check.code, 3) << check.out;
    EXPECT_NE(check.out.find(GetParam().expected), std::string::npos) << check.out;
}

// Replaces every match of `pattern` in the file.
void EditPack(const fs::path& file, const std::string& pattern, const std::string& replace) {
    std::ifstream in(file);
    // The extra brackets round the first iterator are needed: without them the line would declare
    // a function, not a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened for writing, which empties it; by now its text is held
    // in memory.
    in.close();
    // If the pattern matches nothing, the file is written back unchanged. validate-content then
    // exits with 0 and the test fails, so an outdated pattern does not go unnoticed.
    std::ofstream(file) << std::regex_replace(text, std::regex(pattern), replace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBrokenPacks,
    ::testing::Values(BrokenPacks{"AbsurdCount",
                                  [](const fs::path& p) {
                                      // The other counts of this pack add up to 4, which is why
                                      // the message speaks of 100000004 parts. If the pack's
                                      // counts change, the expected number must change too.
                                      EditPack(p / "Starter.json", "\"ImgCnt\": 1", "\"ImgCnt\": 100000000");
                                  },
                                  "the pack deals 100000004 parts; at most 1000 are allowed"},
                      BrokenPacks{"AllWeightsZero",
                                  [](const fs::path& p) {
                                      // Matches every weight whatever its value, so the whole pool
                                      // drops to 0 and no draw would be possible.
                                      EditPack(p / "Starter.json", "\"probability\": [0-9.]+",
                                               "\"probability\": 0");
                                  },
                                  "every weight in the pool is 0"},
                      BrokenPacks{"NoStarterPack", [](const fs::path& p) { fs::remove(p / "Starter.json"); },
                                  "names the pack \"Starter\", but there is no packs/Starter.json"},
                      BrokenPacks{"EmptyPacksFolder",
                                  [](const fs::path& p) {
                                      // Names each shipped pack, so a pack added to the content
                                      // has to be added here, or the folder will not be empty.
                                      for (const char* n : {"Starter.json", "Adventurer.json", "Legend.json"})
                                          fs::remove(p / n);
                                  },
                                  "there is no pack"}),
    [](const ::testing::TestParamInfo<BrokenPacks>& i) { return std::string(i.param.name); });

// The dump is meant to be piped or saved, so the whole output has to parse as JSON; a single log
// line among it would break that.
TEST_F(Cli, DumpSceneWritesTheSceneDocument) {
    Result r = RunCardsmith("dump-scene Showcase");
    ASSERT_EQ(r.code, 0) << r.out;
    nlohmann::json doc = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const nlohmann::json& roots = doc.at("objects");
    // Stops here when there are no roots, because the next lines index the first one.
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots[0].at("name"), "Main Camera");
    EXPECT_EQ(roots[0].at("components")[0].at("type"), "Camera");
    EXPECT_NE(r.out.find("\"Ember Drake\""), std::string::npos) << "world text of the first card";
    EXPECT_NE(r.out.find("\"Canvas\""), std::string::npos) << "the showcase's interface";
    Result missing = RunCardsmith("dump-scene Nowhere");
    // An unknown scene is a mistake in the command, so the code is 2 and not the 3 of broken
    // content.
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.out.rfind("cardsmith: there is no scene \"Nowhere\"", 0), 0u) << missing.out;
}

// A scene file with a button wired in data to change a label.
const char* const kTapScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [800, 120]},
        {"type": "Text", "text": "Waiting", "fontSize": 60, "color": [1, 1, 1, 1]}]},
    {"name": "Button", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 160]},
        {"type": "Image", "color": [0.2, 0.6, 0.3, 1]},
        {"type": "Button", "onClick": [
            {"target": "/Canvas/Label", "component": "Text", "method": "SetText", "argument": "Tapped"}]}],
     "children": [
      {"name": "Caption", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Open", "fontSize": 56, "bold": true}]}]},
    {"name": "Under", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [400, 160]},
        {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [600, 300]},
        {"type": "Image", "color": [0.5, 0.5, 0.5, 1]}]}]}
]})";

// Base of the tests that add their own scene or material files. The shipped content is copied as a
// whole, so the added files can use everything the game has while the real folder stays as it is.
class CliScene : public Cli {
  protected:
    std::string content;
    void SetUp() override {
        // An override replaces the base version, so the check for the executable has to be called
        // by hand.
        Cli::SetUp();
        fs::copy(CS_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        fs::create_directories(dir / "content" / "scenes");
        std::ofstream(dir / "content" / "scenes" / "TapTest.json") << kTapScene;
        content = (dir / "content").string();
    }
    // Runs a script on the tap scene. The script is written to s.txt on every call, which is why
    // expected messages carry that path, and output goes to the test's folder. `extra` is added at
    // the end of the command line as it stands.
    Result RunScript(const std::string& script, const std::string& extra = "") {
        return RunCardsmith("--headless --save :memory: --content '" + content +
                            "' --scene TapTest --script '" + Write("s.txt", script) + "' --output '" +
                            dir.string() + "' " + extra);
    }
};

// Checks the label before and after the tap, so the change can only come from the button's onClick
// entry in the scene data.
TEST_F(CliScene, TappingAButtonChangesALabel) {
    Result r = RunScript(
        "expect-text Canvas/Label Waiting\n"
        "expect-text Canvas/Button/Caption Open\n"
        "tap Canvas/Button\n"
        "expect-text Canvas/Label Tapped\n"
        "screenshot tapped.png\n");
    EXPECT_EQ(r.code, 0) << r.out;
    Bitmap img;
    ASSERT_TRUE(LoadImageFile((dir / "tapped.png").string(), img, nullptr)) << r.out;
    // The button (400 x 160 units in the middle of the 1080 x 1920 canvas) is drawn green.
    glm::u8vec4 mid = img.At(img.width / 2 - 80, img.height / 2);
    // The sample lies 80 pixels left of the centre to miss the caption in the middle. The image
    // colour is 0.2, 0.6, 0.3, which is about 51 red and 153 green out of 255, so both limits
    // leave some room.
    EXPECT_GT(mid.g, 120) << "button colour at the centre";
    EXPECT_LT(mid.r, 80);
}

// "#N" in a path is the parent's N-th active child: a script can press the first cell of a list
// whatever it holds.
TEST_F(CliScene, AHashSegmentIsTheNthActiveChild) {
    // The count starts at 0: #0 is the label, #1 the button, and #1/#0 the button's caption. All
    // three are checked without using a name.
    Result r = RunScript("tap Canvas/#1\nexpect-text Canvas/#0 Tapped\nexpect-text Canvas/#1/#0 Open\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // The canvas has four children, #0 to #3, so #4 is the first that does not exist.
    Result beyond = RunScript("tap Canvas/#4\n");
    EXPECT_EQ(beyond.code, 1) << beyond.out;
    EXPECT_NE(beyond.out.find(":1: tap Canvas/#4: no object at Canvas/#4"), std::string::npos) << beyond.out;
}

// Runs one script per case, since a run ends at its first failing step. Exit code 1 and the line
// number are expected each time.
TEST_F(CliScene, FailingStepsStopWithTheirLine) {
    // Under and Cover share the same centre, and Cover is larger (600 x 300 over 400 x 160) and
    // comes later, so the tap is refused. The last case asks for text on the button itself: the
    // text belongs to its child, and children are not searched.
    struct Case {
        std::string script, message;
    } cases[] = {
        {"tap Canvas/Button\nexpect-text Canvas/Label Waiting\n",
         ":2: expect-text Canvas/Label Waiting: expected \"Waiting\", got \"Tapped\""},
        {"wait 0.1\ntap Canvas/Under\n", ":2: tap Canvas/Under: Canvas/Under is covered by /Canvas/Cover"},
        {"tap Canvas/Nothing\n", ":1: tap Canvas/Nothing: no object at Canvas/Nothing"},
        {"expect-text Canvas/Button Open\n", ":1: expect-text Canvas/Button Open: "},
    };
    for (const Case& c : cases) {
        Result r = RunScript(c.script);
        EXPECT_EQ(r.code, 1) << c.script << r.out;
        EXPECT_NE(r.out.find("cardsmith: script failed: " + (dir / "s.txt").string() + c.message),
                  std::string::npos)
            << c.script << r.out;
    }
}

// Takes one scene through its whole life: it is dumped, the dump is stored as a new scene and
// played, and last a scene with an unknown component type is refused.
TEST_F(CliScene, SceneFilesLoadDumpAndReportProblems) {
    Result dump = RunCardsmith("dump-scene TapTest --content '" + content + "'");
    ASSERT_EQ(dump.code, 0) << dump.out;
    nlohmann::json doc = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << dump.out;
    EXPECT_EQ(doc.at("objects")[0].at("name"), "Canvas");
    EXPECT_NE(dump.out.find("\"SetText\""), std::string::npos) << "the button's wiring is dumped";

    // The dump is itself a scene file that plays the same.
    std::ofstream(dir / "content" / "scenes" / "Dumped.json") << dump.out;
    // The tap must still change the label, so the button's wiring has survived the dump and not
    // only the look of the scene.
    Result again =
        RunCardsmith("--headless --save :memory: --content '" + content + "' --scene Dumped --script '" +
                     Write("d.txt", "tap Canvas/Button\nexpect-text Canvas/Label Tapped\n") + "'");
    EXPECT_EQ(again.code, 0) << again.out;

    std::ofstream(dir / "content" / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
    // The frame limit makes the run end even if the broken scene were accepted, so the test cannot
    // hang.
    Result broken =
        RunCardsmith("--headless --save :memory: --frames 2 --content '" + content + "' --scene Broken");
    // Broken content gives code 3, and the output must name the file, the unknown type and the
    // scene that did not load.
    EXPECT_EQ(broken.code, 3) << broken.out;
    EXPECT_NE(broken.out.find("scenes/Broken.json"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("NoSuchThing"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("cardsmith: scene \"Broken\" did not load"), std::string::npos) << broken.out;
}

// Material files: a scene names one by its path under content/materials; a broken one stops
// the scene with the file and the reason.
struct MaterialCase {
    const char* name;
    std::string file;  // content of materials/m.json; empty: no file
    // 0 when the material loads, 3 when the scene is stopped as broken content.
    int code;
    std::string message;  // empty: loads
};
void PrintTo(const MaterialCase& c, std::ostream* os) {
    *os << c.name;
}

// Built on CliScene, because the material and the scene using it are written into a copy of the
// content.
class CliMaterial : public CliScene, public ::testing::WithParamInterface<MaterialCase> {};

// Writes the material, or none, and a scene with one renderer that names it. The scene is the same
// for every row, so a difference in outcome comes from the material file alone.
TEST_P(CliMaterial, LoadsOrNamesTheProblem) {
    const MaterialCase& c = GetParam();
    fs::create_directories(dir / "content" / "materials");
    if (!c.file.empty()) std::ofstream(dir / "content" / "materials" / "m.json") << c.file;
    std::ofstream(dir / "content" / "scenes" / "M.json")
        << R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "material": "m"}]}]})";
    Result r = RunCardsmith("--headless --save :memory: --frames 2 --content '" + content + "' --scene M");
    EXPECT_EQ(r.code, c.code) << r.out;
    if (!c.message.empty()) {
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// The first row also shows that a colour may be written as a hex text; a list of two numbers is
// refused as the wrong type. The missing file is reported by asset name and type, as there is no
// file to point to.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliMaterial,
    ::testing::Values(
        MaterialCase{
            "Loads",
            R"({"shader": "shaders/shine", "floats": {"_ShineWidth": 0.2}, "colors": {"_C": "#ff8000ff"}})",
            0, ""},
        MaterialCase{"UnknownField", R"({"shader": "shaders/shine", "glow": 1})", 3,
                     "materials/m.json: Material: unknown-field: unknown field \"glow\""},
        MaterialCase{"NoShader", R"({"floats": {}})", 3,
                     "materials/m.json: Material: missing-field: a material needs its \"shader\""},
        MaterialCase{"ShaderNotInContent", R"({"shader": "shaders/nothing"})", 3,
                     "no shader \"shaders/nothing\""},
        MaterialCase{"ColorOfTwoNumbers", R"({"shader": "shaders/shine", "colors": {"_C": [1, 2]}})", 3,
                     "materials/m.json: Material: field-type: _C: "},
        MaterialCase{"NoFile", "", 3, "missing asset \"m\" of type Material"}),
    [](const ::testing::TestParamInfo<MaterialCase>& i) { return std::string(i.param.name); });

// The nesting is a thousand times the limit of 100 levels. A reader that went down level by level
// without a check could run out of stack, so exit code 3 instead of death by a signal is the point
// here.
TEST_F(CliScene, ADeeplyNestedSceneIsBrokenContentNotACrash) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 100000; ++i) deep += R"({"name": "n", "children": [)";
    deep += R"({"name": "leaf"})";
    // Every level opened above is closed again, so the text is well formed and only its depth can
    // be the complaint.
    for (int i = 0; i < 100000; ++i) deep += "]}";
    deep += "]}";
    std::ofstream(dir / "content" / "scenes" / "Deep.json") << deep;
    Result play =
        RunCardsmith("--headless --save :memory: --frames 2 --content '" + content + "' --scene Deep");
    EXPECT_EQ(play.code, 3) << play.out;
    EXPECT_NE(play.out.find("scenes/Deep.json: nested-too-deeply: nested too deeply"), std::string::npos)
        << play.out;
    // Dumping reads the scene by another command and must refuse it in the same way.
    Result dump = RunCardsmith("dump-scene Deep --content '" + content + "'");
    EXPECT_EQ(dump.code, 3) << dump.out;
}

// The bundled interface script plays the interface test scene through its buttons.
TEST_F(Cli, BundledInterfaceScriptPasses) {
    Result r =
        RunCardsmith("--headless --save :memory: --scene UiTest --script '" + std::string(CS_CONTENT_DIR) +
                     "/scripts/ui_test.txt' --output '" + dir.string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    // The number is the count of steps in ui_test.txt, so adding or removing a step there means
    // changing it here. It proves that the script ran to its end.
    EXPECT_NE(r.out.find("passed (14 steps)"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "ui-test-panel.png")) << r.out;
}

// expect-field reads any field of the registered tables on the running scene, and a field it
// cannot read or a comparison that fails stops the run with the line and why.
TEST_F(Cli, ExpectFieldReadsTheSceneAndNamesWhatFails) {
    // Ends inside an open quote; each use adds the script's path and closes it.
    const std::string scene = "--headless --save :memory: --scene UiTest --script '";
    // Covers the kinds of field a script can compare: numbers, texts and references to other
    // objects, the last written as a path. The status is read before and after the tap, so the
    // values come from the running scene and not from its file.
    Result pass = RunCardsmith(scene +
                               Write("pass.txt",
                                     "expect-field Canvas/Slider Slider.value == 3\n"
                                     "expect-field Canvas/Slider Slider.maxValue > 9.5\n"
                                     "expect-field Canvas/Status Text.text == Ready\n"
                                     "tap Canvas/PushButton\n"
                                     "expect-field Canvas/Status Text.text != Ready\n"
                                     "expect-field Canvas/Slider Slider.fillRect == /Canvas/Slider/Fill\n") +
                               "'");
    EXPECT_EQ(pass.code, 0) << pass.out;
    // The first case is a comparison that fails, as 3 is not greater than 3. The others cannot be
    // read at all, each for a different reason: no such field, component, object or type.
    struct Case {
        const char* step;
        const char* reason;
    } cases[] = {
        {"expect-field Canvas/Slider Slider.value > 3", "expected > 3: the field is 3.0"},
        {"expect-field Canvas/Slider Slider.volume == 3", "Slider has no field \"volume\" (its fields: "},
        {"expect-field Canvas/Status Slider.value == 3", "no Slider on Canvas/Status"},
        {"expect-field Canvas/Nothing Slider.value == 3", "no object at Canvas/Nothing"},
        {"expect-field Canvas/Slider Knob.value == 3", "no component type \"Knob\" is registered"},
    };
    for (const Case& c : cases) {
        const std::string file = Write("fail.txt", std::string(c.step) + "\n");
        Result r = RunCardsmith(scene + file + "'");
        EXPECT_EQ(r.code, 1) << c.step << "\n" << r.out;
        // The step is repeated in the message exactly as written, so the expected text can be put
        // together from the case.
        EXPECT_NE(r.out.find("script failed: " + file + ":1: " + c.step + ": " + c.reason), std::string::npos)
            << r.out;
    }
}

// The inventory tour plays the real inventory screen on a copy of the prepared save: every
// tab, a card opened in the viewer, and the state dump of what the save holds.
TEST_F(Cli, InventoryTourOnThePreparedSave) {
    const fs::path save = dir / "inventory.db";
    // The run gets a copy because the game writes to its save, and the prepared one belongs to the
    // content.
    fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
    Result r = RunCardsmith("--headless --scene Inventory --save '" + save.string() + "' --script '" +
                            std::string(CS_CONTENT_DIR) + "/scripts/inventory_tour.txt' --output '" +
                            dir.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* shot : {"inventory-cards.png", "inventory-effects.png", "inventory-viewer.png"}) {
        Bitmap img;
        ASSERT_TRUE(LoadImageFile((dir / shot).string(), img, nullptr)) << shot;
        EXPECT_GT(Variety(img).second, 20u) << shot << " looks blank";
    }
    std::ifstream in(dir / "inventory-state.json");
    const auto state = nlohmann::json::parse(in);
    // Needs two cards before the next line reads the second one.
    ASSERT_GE(state["cards"].size(), 2u);
    EXPECT_EQ(state["cards"][1]["cardName"], "Reef Siren");
}

// The game's managers keep their state in the save file named on the command line.
TEST_F(Cli, ManagersSaveIntoTheSaveFileGiven) {
    // The file does not exist yet, so the run has to create it with the state of a new player.
    std::string save = (dir / "player.db").string();
    Result r = RunCardsmith("--headless --frames 5 --scene Inventory --save '" + save + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    SaveStore store(save);
    EXPECT_TRUE(store.IsPersistent());
    // The fallback of -1 tells a missing entry from a stored one: only a real 200 passes.
    EXPECT_EQ(store.Load<int>("Coin", -1), 200);
    EXPECT_TRUE(store.KeyExists("ownImage")) << "the inventory stores its empty collections at once";
    // The default save may exist from ordinary play, so only its time is compared: it must not be
    // newer than the save this run wrote.
    EXPECT_FALSE(fs::exists(SaveStore::DefaultPath()) &&
                 fs::last_write_time(SaveStore::DefaultPath()) > fs::last_write_time(save))
        << "nothing went to the default save file";
}

// The start scene asks the loading overlay for the main menu. The overlay holds the menu until a
// second after the load reached 90 %, if the app-open advertisement is ready by then, or five
// seconds otherwise; the load reaches 90 % once the overlay has faded in (a third of a second).
struct StartCase {
    const char* name;
    const char* ads;             // --ads
    // Chosen a little before the menu is due. The script expects the overlay to be still there at
    // this time and the menu within the next 0.4 s.
    const char* overlayStillAt;  // seconds: the menu has not come yet
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name << " (--ads '" << c.ads << "')";
}

// Needs CliScene's copy of the content, as the test replaces the main menu there.
class CliStart : public CliScene, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CliStart, TheStartSceneReachesTheMainMenuBehindTheOverlay) {
    // Stands in for the real menu with one object called Menu, so its arrival can be waited for by
    // path and does not depend on what the shipped menu contains.
    std::ofstream(dir / "content" / "scenes" / "MainMenu.json") << R"({"objects": [{"name": "Menu"}]})";
    // Encloses the change from both sides: the overlay is up without a message, the menu comes
    // within 0.4 s, and after another 0.4 s the overlay has gone.
    const std::string script = std::string("wait ") + GetParam().overlayStillAt +
                               "\nexpect-active /LoadingUI\nexpect-text /LoadingUI/Message \"\"\n"
                               "wait-active /Menu 0.4\nwait 0.4\nexpect-inactive /LoadingUI\n";
    Result r = RunCardsmith("--headless --save :memory: --content '" + content + "' --scene Start --ads '" +
                            GetParam().ads + "' --script '" + Write("s.txt", script) + "'");
    EXPECT_EQ(r.code, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, CliStart,
                         ::testing::Values(StartCase{"AppOpenAdReady", "latency=0.5", "1.2"},
                                           StartCase{"NoAppOpenAd", "fill=0", "5.2"}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                             return std::string(i.param.name);
                         });

// Without the menu's file the overlay has to stay up and say which scene is missing, so the player
// is not left with an empty screen.
TEST_F(CliScene, TheStartSceneNamesAMissingMainMenuOnTheOverlay) {
    fs::remove(dir / "content" / "scenes" / "MainMenu.json");
    // Seven seconds are longer than the longest wait of about 5.33 s, so the overlay would have
    // gone by then if the menu had loaded. The quotes are escaped twice, once for C++ and once for
    // the script, and the overlay shows plain ones.
    Result r =
        RunCardsmith("--headless --save :memory: --content '" + content + "' --scene Start --script '" +
                     Write("s.txt",
                           "wait 7\nexpect-active /LoadingUI\n"
                           "expect-text /LoadingUI/Message \"the scene \\\"MainMenu\\\" is missing\"\n") +
                     "'");
    // The missing scene does not end the run: the script passes, so the code is 0.
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
}  // namespace cs
