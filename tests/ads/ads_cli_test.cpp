// cardsmith with the advertising flags and script steps, headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/case_name.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

// Each run plays on a save file of its own, never the player's.
test::Result RunCardsmith(const std::string& args) {
    // The folder lives until the run has returned, so the save file stays available to the program
    // throughout. The fixed seed keeps the outcomes the same from run to run.
    test::TempDir save;
    return test::RunCardsmith("--headless --seed 1 --scene AdsTest --save '" + save.File("save.db") + "' " +
                              args);
}

bool Has(const test::Result& r, const std::string& text) {
    return r.out.find(text) != std::string::npos;
}

TEST(AdsCli, TheDefaultConfigurationLoadsEveryAdAndStartsAnalytics) {
    test::Result r = RunCardsmith("--frames 90");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "Interstitial ad loaded with response : "));
    EXPECT_TRUE(Has(r, "App open ad loaded with response : "));
    EXPECT_TRUE(Has(r, "Rewarded ad loaded with response : "));
    EXPECT_TRUE(Has(r, "Firebase Analytics initialized"));
    // Covers each ad format at once, since their failure lines share these words.
    EXPECT_FALSE(Has(r, "failed to load"));
}

TEST(AdsCli, FillZeroMeansNoAdIsEverReadyAndNothingIsRetried) {
    test::Result r = RunCardsmith("--ads fill=0 --frames 240");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "interstitial ad failed to load an ad with error : No fill"));
    EXPECT_TRUE(Has(r, "app open ad failed to load an ad with error : No fill"));
    EXPECT_TRUE(Has(r, "Rewarded ad failed to load an ad with error : No fill"));
    // This is the common part of the three success lines in the test above, so one check rules
    // them all out.
    EXPECT_FALSE(Has(r, "ad loaded with response"));
    size_t loads = 0;
    // Counts each occurrence by searching on from just past the last match. One request in 240
    // frames is the one from start-up, with no retry.
    for (size_t at = r.out.find("Loading the interstitial ad."); at != std::string::npos;
         at = r.out.find("Loading the interstitial ad.", at + 1))
        ++loads;
    EXPECT_EQ(loads, 1u);
}

TEST(AdsCli, TheAnalyticsOutcomeComesFromTheFlag) {
    test::Result r = RunCardsmith("--analytics UnavailableMissing --frames 60");
    // Analytics that cannot start is logged, but the run itself still ends with success.
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(Has(r, "Firebase Analytics not initialized"));
}

struct BadFlag {
    const char* args;
    const char* message;
    friend void PrintTo(const BadFlag& b, std::ostream* os) { *os << b.args; }
};
class AdsCliBadFlag : public ::testing::TestWithParam<BadFlag> {};

TEST_P(AdsCliBadFlag, IsAUsageErrorThatSaysWhy) {
    test::Result r = RunCardsmith(std::string(GetParam().args) + " --frames 5");
    // Code 2 stands for a usage error, apart from the 1 of a failed script and the 3 of invalid
    // content in the tests below.
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(Has(r, GetParam().message)) << r.out;
}
// The rows cover an unknown field, a value out of range and an unknown status; each message must
// name the flag and what was wrong with it.
INSTANTIATE_TEST_SUITE_P(Table, AdsCliBadFlag,
                         ::testing::Values(BadFlag{"--ads speed=3", "--ads: speed: unknown field \"speed\""},
                                           BadFlag{"--ads fill=7", "--ads: fill: must be at most 1, found 7"},
                                           BadFlag{"--analytics Sunny",
                                                   "--analytics: unknown status \"Sunny\""}),
                         [](const auto& i) { return testing::CaseName(i.param.args); });

// The shipped ads script without its screenshots (no pictures needed here): a rewarded ad
// watched to its end pays, one closed early does not.
TEST(AdsCli, TheAdsScriptWatchesOneRewardedAdToItsEndAndClosesOneEarly) {
    // The shipped script itself is read, so a change to it is tested here too; only lines that
    // begin with screenshot are dropped.
    std::ifstream in(std::string(CS_CONTENT_DIR) + "/scripts/ads_test.txt");
    std::stringstream kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screenshot", 0) != 0) kept << line << '\n';
    test::TempDir dir;
    const std::string script = dir.File("ads.txt");
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the program opens it.
    std::ofstream(script) << kept.str();
    test::Result r = RunCardsmith("--script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Has(r, "Reward to user. id : 1"));
    EXPECT_TRUE(Has(r, "passed"));
}

TEST(AdsCli, ExpectAdFailsWhenTheAdIsNotThere) {
    test::TempDir dir;
    const std::string script = dir.File("ads.txt");
    // The tap opens a rewarded ad, so the expectation in the third line must fail and name what is
    // on screen instead.
    std::ofstream(script) << "wait 1\ntap /Canvas/Buttons/RewardedButton\nexpect-ad interstitial\n";
    test::Result r = RunCardsmith("--script '" + script + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "expect-ad interstitial: on screen: rewarded")) << r.out;
    // Opening the file again empties it, so the second script is this one line, run with no ad
    // showing.
    std::ofstream(script) << "ad-close\n";
    r = RunCardsmith("--script '" + script + "'");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "no full-screen ad is showing")) << r.out;
}

TEST(AdsCli, ValidateContentChecksTheAdvertisingFileWithTheRest) {
    // The shipped content with a broken advertising file: the whole check fails on it.
    test::TempDir dir;
    // Everything but the ads folder is linked to the shipped content, so the only error to find is
    // the one planted below and the real files stay untouched.
    for (const auto& entry : std::filesystem::directory_iterator(CS_CONTENT_DIR))
        if (entry.path().filename() != "ads")
            std::filesystem::create_directory_symlink(entry.path(), dir.Path() / entry.path().filename());
    std::filesystem::create_directories(dir.Path() / "ads");
    // Valid JSON that lacks the required units field, so the check fails on content and not on
    // syntax.
    std::ofstream(dir.Path() / "ads" / "ads.json") << R"({"isTestAD": true})";
    const std::string binary =
        "XDG_STATE_HOME='" + test::kTestStateHome + "' '" + std::string(CS_BINARY_DIR) + "/app/cardsmith' ";
    // The pipe carries only standard output, so errors are sent there as well.
    FILE* p = popen((binary + "validate-content --content '" + dir.Path().string() + "' 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    std::array<char, 4096> buf;
    // Reads to the end before closing, so the program is never stopped by a full or broken pipe
    // and its exit code is its own.
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    const int status = pclose(p);
    // A program ended by a signal has no exit code and counts as -1, which cannot be mistaken for
    // 3.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3) << out;
    EXPECT_NE(out.find("ads/ads.json: units: missing-field: required field \"units\" is missing"),
              std::string::npos)
        << out;
    // And the shipped one passes.
    p = popen((binary + "validate-content 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    // The output is not needed, but it still has to be drained so that the program can finish.
    while (fread(buf.data(), 1, buf.size(), p) > 0) {
    }
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
}

}  // namespace
}  // namespace cs
