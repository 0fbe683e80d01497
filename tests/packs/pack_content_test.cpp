// Pack files as content: the rules the content check holds them to, and the shipped packs.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "catalogue/content_validator.h"
#include "packs/cardpack_definition.h"
#include "support/shipped_content.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// A pack that keeps every rule; each case breaks one.
constexpr const char* kGood = R"({
  "title": "Test Pack", "cost": 100, "poolLevel": 2,
  "ImgCnt": 1, "EffectCnt": 0, "BackgroundCnt": 0, "FrameCnt": 0, "FromAllCnt": 1,
  "cardImgs": [{"category": "Img", "id": 1, "probability": 2}, {"category": "Img", "id": 4, "probability": 0}],
  "extraItems": [{"category": "ExtraItem", "id": 1, "probability": 0.5}]
})";

// One textual edit of the good pack. `find` must occur in kGood, and only its first occurrence is
// replaced, so `"probability": 2` changes the first card entry and leaves the others alone. `name`
// also ends up in the test's name, so it must be unique among the cases and hold only letters,
// digits or underscores.
struct Breakage {
    const char* name;
    const char* find;     // text of the good pack to replace
    const char* replace;  // with this
    const char* rule;     // the rule the report names
};
// GoogleTest picks this up by argument-dependent lookup, so a failure shows the case's name
// instead of the struct's bytes.
void PrintTo(const Breakage& b, std::ostream* os) {
    *os << b.name;
}

class PackRules : public ::testing::TestWithParam<Breakage> {};

// Runs one pack text through both stages, JSON parsing and reading of the definition, and gathers
// the findings of both in a single report. When the JSON itself does not parse, the function
// returns early and `*out` keeps its old value.
LoadReport Check(const std::string& text, CardpackDefinition* out = nullptr) {
    LoadReport report;
    std::optional<Json> doc = ParseContentJson(text, "packs/Test.json", report);
    EXPECT_TRUE(doc) << report.ToString();
    // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that returns
    // a value, so this return is what keeps `*doc` from being read when empty.
    if (!doc) return report;
    CardpackDefinition d =
        ParseCardpackDefinition(*doc, "Test", "packs/Test.json", ShippedCatalogue(), report);
    if (out) *out = d;
    return report;
}

// The baseline for the broken cases: they each edit this text, so a finding there can be put down
// to the edit only while the unedited pack reports nothing.
TEST(PackRulesGood, TheUnbrokenPackPassesAndReadsEveryField) {
    CardpackDefinition d;
    const LoadReport r = Check(kGood, &d);
    EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.Lines());
    EXPECT_EQ(d.title, "Test Pack");
    EXPECT_EQ(d.cost, 100);
    EXPECT_EQ(d.poolLevel, 2);
    EXPECT_EQ(d.FromAllCnt, 1);
    ASSERT_EQ(d.cardImgs.size(), 2u);
    EXPECT_EQ(d.cardImgs[1].content->id, 4);
    EXPECT_EQ(d.cardImgs[1].probability, 0.f) << "a zero weight is allowed";
    // 0.5 has an exact float form, so plain equality holds without a tolerance.
    EXPECT_EQ(d.extraItems[0].probability, 0.5f);
}

TEST_P(PackRules, EachBrokenRuleIsReported) {
    const Breakage& b = GetParam();
    std::string text = kGood;
    const size_t at = text.find(b.find);
    // A case whose fragment has vanished from kGood stops here and prints it; otherwise `replace`
    // would throw on npos.
    ASSERT_NE(at, std::string::npos) << b.find;
    text.replace(at, std::string(b.find).size(), b.replace);
    const LoadReport r = Check(text);
    // Asks only that the rule is among the findings, so an edit may set off further rules as well.
    EXPECT_TRUE(r.HasRule(b.rule)) << ::testing::PrintToString(r.Lines());
    // `rfind` with position 0 can match only at the start of the line, which makes this a
    // starts-with check: every finding must open with the file it concerns.
    for (const std::string& line : r.Lines()) EXPECT_EQ(line.rfind("packs/Test.json: ", 0), 0u) << line;
}

// Some cases rest on the rest of kGood. 1e300 is a valid JSON number but far above the largest
// float, about 3.4e38, hence "field-value" and not "field-type". "EffectCnt" 2 fails because kGood
// has no effect pool. A "FromAllCnt" of 1000 joins the "ImgCnt" of 1 to make 1001 parts. Zeroing
// the first card's weight leaves the pool with 0 + 0, as the second card already weighs 0, while
// "ImgCnt" still draws from it.
INSTANTIATE_TEST_SUITE_P(
    Content, PackRules,
    ::testing::Values(
        Breakage{"NegativeWeight", "\"probability\": 2", "\"probability\": -1", "value-range"},
        Breakage{"WeightTooLargeForAFloat", "\"probability\": 2", "\"probability\": 1e300", "field-value"},
        Breakage{"WeightNotANumber", "\"probability\": 2", "\"probability\": \"high\"", "field-type"},
        Breakage{"UnknownRecord", "\"id\": 4", "\"id\": 999", "unknown-record"},
        Breakage{"UnknownCategory", "\"category\": \"Img\", \"id\": 4",
                 "\"category\": \"Sticker\", \"id\": 4", "field-value"},
        Breakage{"PositiveCountEmptyPool", "\"EffectCnt\": 0", "\"EffectCnt\": 2", "empty-pool"},
        Breakage{"NegativePrice", "\"cost\": 100", "\"cost\": -5", "value-range"},
        Breakage{"PoolLevelBelowOne", "\"poolLevel\": 2", "\"poolLevel\": 0", "value-range"},
        Breakage{"CountNotWhole", "\"FromAllCnt\": 1", "\"FromAllCnt\": 1.5", "field-type"},
        Breakage{"UnknownField", "\"title\"", "\"colour\": 1, \"title\"", "unknown-field"},
        Breakage{"AbsurdCount", "\"ImgCnt\": 1", "\"ImgCnt\": 100000000", "too-many-parts"},
        Breakage{"CountsAddingUpPastTheCap", "\"FromAllCnt\": 1", "\"FromAllCnt\": 1000", "too-many-parts"},
        Breakage{"EveryWeightOfADrawnPoolZero", "\"probability\": 2", "\"probability\": 0", "zero-weight"},
        Breakage{"RarityNotAnObject", "\"poolLevel\": 2", "\"poolLevel\": 2, \"rarity\": 3", "field-type"},
        Breakage{"RarityBandNegative", "\"poolLevel\": 2", "\"poolLevel\": 2, \"rarity\": {\"rare\": -1}",
                 "value-range"},
        Breakage{"RarityBandNotANumber", "\"poolLevel\": 2",
                 "\"poolLevel\": 2, \"rarity\": {\"rare\": \"low\"}", "field-type"},
        Breakage{"RarityUnknownBand", "\"poolLevel\": 2", "\"poolLevel\": 2, \"rarity\": {\"epic\": 1}",
                 "unknown-field"},
        Breakage{"VeryRareAboveRare", "\"poolLevel\": 2",
                 "\"poolLevel\": 2, \"rarity\": {\"rare\": 1, \"veryRare\": 2}", "order"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackRulesGood, RarityBandsAreReadAndAreUnsetWhenAbsent) {
    CardpackDefinition d;
    EXPECT_TRUE(Check(kGood, &d).ok());
    // An unset band reads as negative, so it cannot be mistaken for a band set to 0, which is a
    // legal limit.
    EXPECT_LT(d.rarity.rare, 0.f);
    EXPECT_LT(d.rarity.veryRare, 0.f);
    std::string text = kGood;
    // 14 is the length of the fragment `"poolLevel": 2`, quotes and space included; it has to
    // change together with the text searched for.
    text.replace(text.find("\"poolLevel\": 2"), 14,
                 "\"poolLevel\": 2, \"rarity\": {\"rare\": 2.5, \"veryRare\": 0.5}");
    const LoadReport r = Check(text, &d);
    EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.Lines());
    EXPECT_EQ(d.rarity.rare, 2.5f);
    EXPECT_EQ(d.rarity.veryRare, 0.5f);
}

// The pack has no pool at all, so its two draws have nothing to choose from.
TEST(PackRulesEmpty, DrawsFromAllPoolsNeedSomeEntry) {
    const LoadReport r = Check(R"({"cost": 10, "FromAllCnt": 2})");
    EXPECT_TRUE(r.HasRule("empty-pool")) << ::testing::PrintToString(r.Lines());
}

// The pool has an entry here, so it is not empty, but its weights add up to 0. That is told apart
// from a missing pool by its own rule.
TEST(PackRulesEmpty, DrawsFromAllPoolsNeedSomeWeight) {
    const LoadReport r = Check(
        R"({"cost": 10, "FromAllCnt": 2, "cardImgs": [{"category": "Img", "id": 1, "probability": 0}]})");
    EXPECT_TRUE(r.HasRule("zero-weight")) << ::testing::PrintToString(r.Lines());
}

// The pool is sound, but no count is given, so nothing would ever be drawn from it.
TEST(PackRulesEmpty, APackDealingNoPartIsRefused) {
    const LoadReport r =
        Check(R"({"cost": 10, "cardImgs": [{"category": "Img", "id": 1, "probability": 1}]})");
    EXPECT_TRUE(r.HasRule("empty-pack")) << ::testing::PrintToString(r.Lines());
}

TEST(PackFiles, ABrokenFileIsReportedAndTheOthersStillLoad) {
    test::TempDir dir;
    // An ofstream does not create missing folders, so the folder has to exist before the files are
    // written.
    std::filesystem::create_directories(dir.Path() / "packs");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the packs are loaded.
    std::ofstream(dir.Path() / "packs/Good.json") << kGood;
    std::ofstream(dir.Path() / "packs/Broken.json") << "{ \"cost\": ";
    const CardpackLoad load = LoadCardpacks(dir.Path(), ShippedCatalogue());
    ASSERT_EQ(load.packs.size(), 1u);
    EXPECT_EQ(load.packs[0].name, "Good");
    EXPECT_TRUE(load.report.HasRule("parse"));
    // Exactly one finding: the broken file is reported once and the good one adds nothing.
    EXPECT_EQ(load.report.size(), 1u) << ::testing::PrintToString(load.report.Lines());
}

// The packs as a set: a folder without packs, and a screen selling a pack that is not there.
TEST(PackSet, AnEmptyPacksFolderIsRefused) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "packs");
    const LoadReport r = CheckPackSet(dir.Path(), LoadCardpacks(dir.Path(), ShippedCatalogue()));
    EXPECT_TRUE(r.HasRule("no-pack")) << ::testing::PrintToString(r.Lines());
}

// "Starter" is sold by a nested child object, so the check has to go down through the children.
// "Good" exists, which is why a single finding is expected.
TEST(PackSet, EveryPackAScreenSellsMustExist) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "packs");
    std::filesystem::create_directories(dir.Path() / "templates");
    std::ofstream(dir.Path() / "packs/Good.json") << kGood;
    std::ofstream(dir.Path() / "templates/Shop.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Cardpack", "definition": "Good"}],
               "children": [{"name": "B", "components": [{"type": "Cardpack", "definition": "Starter"}]}]}]})";
    const LoadReport r = CheckPackSet(dir.Path(), LoadCardpacks(dir.Path(), ShippedCatalogue()));
    ASSERT_EQ(r.size(), 1u) << ::testing::PrintToString(r.Lines());
    EXPECT_TRUE(r.HasRule("missing-pack"));
    EXPECT_EQ(r.Lines()[0].rfind("templates/Shop.json: ", 0), 0u) << r.Lines()[0];
    EXPECT_NE(r.Lines()[0].find("\"Starter\""), std::string::npos) << r.Lines()[0];
}

TEST(PackFiles, TheShippedContentWithItsPacksIsValid) {
    const LoadReport r = ValidateContent(CS_CONTENT_DIR);
    EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.Lines());
    const CardpackLoad load = LoadCardpacks(CS_CONTENT_DIR, ShippedCatalogue());
    std::vector<std::string> names;
    for (auto& p : load.packs) names.push_back(p.name);
    // The comparison covers order as well as names, and the names stand in alphabetical order.
    // Adding, removing or renaming a shipped pack means changing this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Adventurer", "Legend", "Starter"}));
    EXPECT_TRUE(CheckPackSet(CS_CONTENT_DIR, load).ok());
}

}  // namespace
}  // namespace cs::testing
