// The advertising file of the content: what ships, and the faults the check reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "ads/ad_configuration.h"
#include "platform/ads/ad_types.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(ShippedAdsContent, HasFourTestFourProductionAndThreeRewardedUnitsAllDistinct) {
    AdsContent c = LoadAdsContent(CS_CONTENT_DIR);
    // The text after the assertion is only evaluated when it fails, so front() is not called on
    // the lines of a report without problems.
    ASSERT_TRUE(c.report.ok()) << c.report.Lines().front();
    const AdUnitIds& u = c.units;
    EXPECT_EQ(u.testInterstitial, ads::kTestUnitInterstitial);
    EXPECT_EQ(u.testAppOpen, ads::kTestUnitAppOpen);
    EXPECT_EQ(u.testBanner, ads::kTestUnitBanner);
    EXPECT_EQ(u.testRewarded, ads::kTestUnitRewarded);
    ASSERT_EQ(u.rewardedByPurpose.size(), 3u);
    // A set drops repeats, so its size tells whether an id is used twice: 4 test units, 4
    // production units and 3 rewarded ones make 11. If the production banner repeated a test id,
    // the size would be 10.
    std::set<std::string> all = {u.testInterstitial, u.testAppOpen, u.testBanner, u.testRewarded,
                                 u.interstitial,     u.appOpen,     u.banner,     u.rewarded};
    all.insert(u.rewardedByPurpose.begin(), u.rewardedByPurpose.end());
    EXPECT_EQ(all.size(), 11u);
    EXPECT_DOUBLE_EQ(c.sdk.For(ads::AdFormat::Rewarded, u.rewarded).fill, 1.0)
        << "by default every load fills";
}

const char* const kGood = R"({
  "isTestAD": false,
  "units": {
    "test": {"interstitial": "simads-test-interstitial", "appOpen": "simads-test-appopen",
             "banner": "simads-test-banner", "rewarded": "simads-test-rewarded"},
    "production": {"interstitial": "p-i", "appOpen": "p-a", "banner": "p-b", "rewarded": "p-r"},
    "productionRewarded": ["p-r0", "p-r1", "p-r2"]
  },
  "sdk": {"defaults": {"fill": 0.5}},
  "analytics": {"status": "UnavailableMissing", "delay": 1}
})";

// One row of the fault table: the first occurrence of `from` in kGood is replaced by `to`, and the
// report must then hold `rule`.
struct Fault {
    const char* name;
    const char* from;
    const char* to;
    const char* rule;
    // GoogleTest finds this function by argument lookup and prints the row's name; without it a
    // failure would show the raw bytes of the struct.
    friend void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }
};
// Writes a text as the advertising file of an empty content folder and loads it, so a test depends
// on nothing but that text.
class AdsFileFault : public ::testing::TestWithParam<Fault> {
  protected:
    test::TempDir dir;
    AdsContent Load(const std::string& text) {
        // An output stream does not create folders; without this line the file would not be
        // written.
        fs::create_directories(dir.Path() / "ads");
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // on disk before the load reads it.
        std::ofstream(dir.Path() / kAdsFile) << text;
        return LoadAdsContent(dir.Path());
    }
};

// The control for the fault table: the unchanged text must load without a problem, otherwise a
// fault's report could come from kGood itself. It is a TEST_F on a parameterised fixture and so
// must not call GetParam().
TEST_F(AdsFileFault, TheGoodFileReadsWhole) {
    AdsContent c = Load(kGood);
    ASSERT_TRUE(c.report.ok()) << c.report.Lines().front();
    EXPECT_FALSE(c.units.isTestAD);
    EXPECT_EQ(c.units.rewardedByPurpose, (std::vector<std::string>{"p-r0", "p-r1", "p-r2"}));
    EXPECT_DOUBLE_EQ(c.sdk.For(ads::AdFormat::Banner, "p-b").fill, 0.5);
    EXPECT_EQ(c.analytics.outcome, analytics::DependencyStatus::UnavailableMissing);
    EXPECT_DOUBLE_EQ(c.analytics.delay, 1.0);
}

TEST_P(AdsFileFault, IsReportedWithItsRule) {
    std::string text = kGood;
    const size_t at = text.find(GetParam().from);
    // Guards the table against changes to kGood: if the text to replace is gone, the test stops
    // here instead of calling replace with npos, which throws.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);
    AdsContent c = Load(text);
    EXPECT_TRUE(c.report.HasRule(GetParam().rule)) << (c.report.ok() ? "no issue" : c.report.Lines().front());
    // A fault may cause more than one problem, and each must name the file relative to the content
    // folder, not the temporary path.
    for (const auto& issue : c.report.problems()) EXPECT_EQ(issue.file, "ads/ads.json");
}
// Each row breaks one thing. For example, cutting `, "p-r2"]` down to `]` leaves two rewarded
// units where three are required, and turning "p-r1" into "p-i" repeats the production
// interstitial's id.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsFileFault,
    ::testing::Values(Fault{"two_rewarded_purposes", R"(, "p-r2"])", "]", "unit-id"},
                      Fault{"empty_unit", R"("banner": "p-b")", R"("banner": "")", "field-value"},
                      Fault{"missing_unit", R"("appOpen": "p-a", )", "", "missing-field"},
                      Fault{"duplicate_unit", R"("p-r1")", R"("p-i")", "unique-id"},
                      Fault{"not_the_sdk_test_unit", "simads-test-banner", "my-banner", "test-unit"},
                      Fault{"test_flag_not_boolean", R"("isTestAD": false)", R"("isTestAD": "no")",
                            "field-type"},
                      Fault{"bad_sdk_key", R"({"fill": 0.5})", R"({"fill": 5})", "value-range"},
                      Fault{"bad_analytics_status", "UnavailableMissing", "Sunny", "field-value"},
                      Fault{"unknown_section", R"("sdk":)", R"("extra": 1, "sdk":)", "unknown-field"},
                      Fault{"broken_json", R"("units": {)", R"("units": {{)", "parse"}),
    testing::ByName());

}  // namespace
}  // namespace cs
