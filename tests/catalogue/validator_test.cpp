// The content validator on broken copies of the shipped catalogue: each breakage gives its line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/content_loader.h"
#include "catalogue/content_validator.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// A private copy of the shipped catalogue (and the shaders it names) to break.
class BrokenCopy : public ::testing::Test {
  protected:
    // Runs before each test on a new fixture object, so a breakage made by one test does not reach
    // the next. The art folder is not copied, which is why missing pictures matter to the strict
    // check further down.
    void SetUp() override {
        for (const char* sub : {"catalogue", "shaders"})
            fs::copy(fs::path(CS_CONTENT_DIR) / sub, dir / sub, fs::copy_options::recursive);
    }

    // This plain json::parse accepts no comments and throws on malformed text, so Read, and Edit
    // through it, work just on files that are strict JSON.
    json Read(const std::string& rel) {
        std::ifstream in(dir / rel);
        return json::parse(in);
    }
    // Rewriting through the parser may change the layout and the order of keys, but arrays keep
    // their order, so the record positions quoted in the expected lines stay valid.
    void Write(const std::string& rel, const json& j) { WriteText(rel, j.dump(2)); }
    void WriteText(const std::string& rel, const std::string& text) {
        // Binary mode writes line ends exactly as given on every platform, which keeps parse error
        // positions stable. The stream closes when the function returns, so the text is on disk
        // before the validator opens the file.
        std::ofstream out(dir / rel, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Hands the change the root value of the file, an array for the record lists and an object for
    // skill_icons.json, then writes the whole file back.
    void Edit(const std::string& rel, const std::function<void(json&)>& change) {
        json j = Read(rel);
        change(j);
        Write(rel, j);
    }
    // Validates from disk on each call, so a test can call it, change a file and call it again to
    // compare the two reports.
    std::vector<std::string> Lines(const ValidationOptions& options = {}) {
        return ValidateContent(dir, options).Lines();
    }

    // tmp must stay above dir: members are initialised in declaration order, and dir is filled
    // from tmp.Path().
    test::TempDir tmp{"cs-catalogue"};
    const fs::path dir = tmp.Path();
};

// The baseline for the tests below: since the untouched copy gives no lines, whatever a breakage
// reports comes from its own change.
TEST_F(BrokenCopy, IntactCopyPasses) {
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

struct Breakage {
    const char* name;
    const char* file;
    std::function<void(json&)> change;
    // The complete report in order, not a selection: an extra, missing or swapped line fails the
    // test.
    std::vector<std::string> expected;
    // GoogleTest finds this function by argument-dependent lookup and uses it to describe the
    // parameter. Without it a failure would show the struct as raw bytes.
    friend void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name << " (" << b.file << ")"; }
};

// Gives the first record with this id, as a pointer into the list that an insertion or removal can
// invalidate. A record without an id counts as -1. The changes below dereference the result
// directly, so the id they ask for must exist in the shipped file.
json* ById(json& list, int id) {
    for (json& r : list)
        if (r.value("id", -1) == id) return &r;
    return nullptr;
}

// The expected lines quote positions, which differ from ids: extra item 5 sits at [4]. They also
// depend on how much content ships: a pushed skill lands at [42] because 42 skills come before it,
// a pushed recipe at [16] and a pushed frame at [10]. Adding or reordering shipped records means
// updating these texts. One change can cause a second line elsewhere: once illustration 1 has an
// id that does not fit an int, recipe [6] no longer finds its ingredient Img 1.
const Breakage kBreakages[] = {
    {"no plain effect",
     "catalogue/effects.json",
     [](json& l) { l.erase(0); },
     {"catalogue/effects.json: plain-record: no ImgMaterial record with id 0 (the plain one a card shows "
      "when "
      "none is chosen)"}},
    {"no plain background",
     "catalogue/backgrounds.json",
     [](json& l) { (*ById(l, 0))["id"] = 10; },
     {"catalogue/backgrounds.json: plain-record: no Background record with id 0 (the plain one a card shows "
      "when none is chosen)"}},
    {"duplicate illustration id",
     "catalogue/illustrations.json",
     [](json& l) { l[1]["id"] = 1; },
     {"catalogue/illustrations.json: [1] id 1: unique-id: id 1 is already used by [0] id 1; lookups will "
      "find "
      "that one"}},
    {"duplicate skill id",
     "catalogue/skills.json",
     [](json& l) { l.push_back(l[0]); },
     {"catalogue/skills.json: [42] id 1: id: unique-id: skill id 1 is already used by [0] id 1"}},
    {"unknown skill",
     "catalogue/illustrations.json",
     [](json& l) { l[0]["skills"].push_back(999); },
     {"catalogue/illustrations.json: [0] id 1: skills[3]: unknown-skill: skill 999 is not in skills.json"}},
    {"bundle of a missing item",
     "catalogue/extra_items.json",
     [](json& l) { (*ById(l, 5))["bundle"]["item"] = 77; },
     {"catalogue/extra_items.json: [4] id 5: bundle-item: bundle names extra item 77, which does not exist"}},
    {"bundle granting nothing",
     "catalogue/extra_items.json",
     [](json& l) { (*ById(l, 6))["bundle"]["count"] = 0; },
     {"catalogue/extra_items.json: [5] id 6: bundle: count: bundle-count: a bundle must grant at least 1 "
      "item"}},
    {"effect without a name",
     "catalogue/effects.json",
     [](json& l) { (*ById(l, 3)).erase("name"); },
     {"catalogue/effects.json: [3] id 3: name: missing-field: required field \"name\" is missing"}},
    {"background with an empty name",
     "catalogue/backgrounds.json",
     [](json& l) { (*ById(l, 2))["name"] = ""; },
     {"catalogue/backgrounds.json: [2] id 2: name: field-value: must not be empty"}},
    {"frame without a name",
     "catalogue/frames.json",
     [](json& l) { (*ById(l, 0)).erase("name"); },
     {"catalogue/frames.json: [0] id 0: name: missing-field: required field \"name\" is missing"}},
    {"extra item without a name",
     "catalogue/extra_items.json",
     [](json& l) { (*ById(l, 2)).erase("name"); },
     {"catalogue/extra_items.json: [1] id 2: name: missing-field: required field \"name\" is missing"}},
    {"absolute picture path",
     "catalogue/frames.json",
     [](json& l) { l[0]["sprite"] = "/etc/frame.png"; },
     {"catalogue/frames.json: [0] id 0: sprite: asset-path: \"/etc/frame.png\": absolute paths are refused"}},
    {"picture outside the folder",
     "catalogue/frames.json",
     [](json& l) { l[1]["sprite"] = "art/../../secret.svg"; },
     {"catalogue/frames.json: [1] id 1: sprite: asset-path: \"art/../../secret.svg\": \"..\" is refused: "
      "asset references stay inside the content folder"}},
    {"picture of the wrong kind",
     "catalogue/illustrations.json",
     [](json& l) { l[0]["sprite"] = "art/pup.jpg"; },
     {"catalogue/illustrations.json: [0] id 1: sprite: asset-path: \"art/pup.jpg\": a picture is a .png or "
      ".svg file or an \"emoji:\" glyph"}},
    {"shader outside the folder",
     "catalogue/materials.json",
     [](json& l) { l[0]["shader"] = "../shaders/x"; },
     {"catalogue/materials.json: [0] \"effect/plain\": shader: asset-path: \"../shaders/x\": \"..\" is "
      "refused: asset references stay inside the content folder"}},
    {"shader that does not exist",
     "catalogue/materials.json",
     [](json& l) { l[0]["shader"] = "shaders/nothing"; },
     {"catalogue/materials.json: [0] \"effect/plain\": shader: shader-file: no shader \"shaders/nothing\" "
      "(or \"shaders/nothing.frag\") in the content folder"}},
    {"texture outside the folder",
     "catalogue/materials.json",
     [](json& l) { l[8]["textures"]["_ColorRamp"] = "C:/ramp.png"; },
     {"catalogue/materials.json: [8] \"effect/rainbow_ramp\": textures._ColorRamp: asset-path: "
      "\"C:/ramp.png\": absolute paths are refused"}},
    {"unknown material",
     "catalogue/backgrounds.json",
     [](json& l) { l[1]["material"] = "background/lava"; },
     {"catalogue/backgrounds.json: [1] id 1: material: unknown-material: material \"background/lava\" is not "
      "defined"}},
    {"effect without material",
     "catalogue/effects.json",
     [](json& l) { l[1].erase("material"); },
     {"catalogue/effects.json: [1] id 1: material: missing-field: required field \"material\" is missing"}},
    {"frame without picture",
     "catalogue/frames.json",
     [](json& l) { l[2].erase("sprite"); },
     {"catalogue/frames.json: [2] id 2: sprite: missing-field: required field \"sprite\" is missing"}},
    {"misspelt field",
     "catalogue/frames.json",
     [](json& l) { l[3]["bonusmag"] = 2.0; },
     {"catalogue/frames.json: [3] id 3: bonusmag: unknown-field: unknown field \"bonusmag\""}},
    {"text for a number",
     "catalogue/backgrounds.json",
     [](json& l) { l[2]["value"] = "thirty"; },
     {"catalogue/backgrounds.json: [2] id 2: value: field-type: wrong type: expected an integer, found a "
      "string"}},
    {"id beyond int",
     "catalogue/illustrations.json",
     [](json& l) { l[0]["id"] = 3000000000LL; },
     {"catalogue/illustrations.json: [0]: id: field-value: integer 3000000000 out of range",
      "catalogue/recipes.json: [6] result Img 3: ingredients[0]: id: unknown-record: ingredient Img 1 does "
      "not exist"}},
    {"illustration without a value",
     "catalogue/illustrations.json",
     [](json& l) { l[0].erase("value"); },
     {"catalogue/illustrations.json: [0] id 1: value: missing-field: required field \"value\" is missing"}},
    {"frame without a value",
     "catalogue/frames.json",
     [](json& l) { l[3].erase("value"); },
     {"catalogue/frames.json: [3] id 3: value: missing-field: required field \"value\" is missing"}},
    {"extra item without a value",
     "catalogue/extra_items.json",
     [](json& l) { l[0].erase("value"); },
     {"catalogue/extra_items.json: [0] id 1: value: missing-field: required field \"value\" is missing"}},
    {"effect lasting no time",
     "catalogue/effects.json",
     [](json& l) { l[1]["effect"]["duration"] = 0; },
     {"catalogue/effects.json: [1] id 1: effect: value-range: \"duration\" must be above 0"}},
    {"effect with a misspelt setting",
     "catalogue/effects.json",
     [](json& l) { l[1]["effect"]["loopcount"] = 2; },
     {"catalogue/effects.json: [1] id 1: effect: unknown-field: unknown field \"loopcount\""}},
    {"bundle item id beyond a float's whole numbers",
     "catalogue/extra_items.json",
     [](json& l) { (*ById(l, 5))["bundle"]["item"] = 16777217; },
     {"catalogue/extra_items.json: [4] id 5: bundle-item: bundle names extra item 16777217, which does not "
      "exist"}},
    {"unknown element",
     "catalogue/effects.json",
     [](json& l) {
         // A braced list of plain strings becomes a JSON array; it would become an object if each
         // entry were a pair led by a string. Fire is known, so just Plasma is reported.
         l[1]["elements"] = {"Fire", "Plasma"};
     },
     {"catalogue/effects.json: [1] id 1: elements: unknown-element: unknown element \"Plasma\""}},
    {"negative weight",
     "catalogue/skills.json",
     [](json& l) { l[0]["probability"] = -5; },
     {"catalogue/skills.json: [0] id 1: probability: value-range: must be at least 0, found -5"}},
    {"effect animating a missing property",
     "catalogue/effects.json",
     [](json& l) { l[1]["effect"]["propertyName"] = "_Glow"; },
     {"catalogue/effects.json: [1] id 1: effect: effect-property: material \"effect/ember_glow\" has no "
      "float \"_Glow\" to animate"}},
    {"effect with a zero loop count",
     "catalogue/effects.json",
     [](json& l) { l[1]["effect"]["loopCount"] = 0; },
     {"catalogue/effects.json: [1] id 1: effect: value-range: \"loopCount\": must be -1 (endless) or at "
      "least "
      "1"}},
    {"unknown loop kind",
     "catalogue/effects.json",
     [](json& l) { l[2]["effect"]["loopType"] = "PingPong"; },
     {"catalogue/effects.json: [2] id 2: effect: field-value: \"loopType\": unknown value \"PingPong\" (one "
      "of "
      "Restart, BackAndForth, Incremental)"}},
    {"missing skill icon",
     "catalogue/skill_icons.json",
     [](json& o) { o.erase("Mystic"); },
     {"catalogue/skill_icons.json: Mystic: missing-field: required field \"Mystic\" is missing"}},
    {"recipe of a missing part",
     "catalogue/recipes.json",
     [](json& l) { l[0]["ingredients"][0]["id"] = 404; },
     {"catalogue/recipes.json: [0] result Img 7: ingredients[0]: id: unknown-record: ingredient Img 404 does "
      "not exist"}},
    {"recipe for a missing result",
     "catalogue/recipes.json",
     [](json& l) { l[0]["result"]["id"] = 404; },
     {"catalogue/recipes.json: [0] result Img 404: result: unknown-record: result Img 404 does not exist"}},
    {"second recipe for one result",
     "catalogue/recipes.json",
     [](json& l) { l.push_back(l[0]); },
     {"catalogue/recipes.json: [16] result Img 7: result: duplicate-recipe: Img 7 already has the recipe [0] "
      "result Img 7; this one is ignored"}},
    {"zero ingredient count",
     "catalogue/recipes.json",
     [](json& l) { l[4]["ingredients"][1]["count"] = 0; },
     {"catalogue/recipes.json: [4] result Img 14: ingredients[1]: count: ingredient-count: ingredient Img 13 "
      "needs a count of at least 1"}},
    {"recipe of extra items only",
     "catalogue/recipes.json",
     [](json& l) { l[15]["ingredients"].erase(0); },
     {"catalogue/recipes.json: [15] result ExtraItem 4: ingredients: recipe-unlisted: no ingredient is an "
      "illustration, effect, background or frame, so the exchange screen never lists this recipe"}},
    {"unknown category",
     "catalogue/recipes.json",
     [](json& l) { l[1]["result"]["category"] = "Card"; },
     {"catalogue/recipes.json: [1]: result: field-type: unknown category \"Card\""}},
    {"usage that disagrees with the recipes",
     "catalogue/illustrations.json",
     [](json& l) {
         // json::array keeps the outer list an array, while the inner pairs form one object. This
         // single entry is wrong in two ways: it names Img 7, whose recipe does not use Img 1, and
         // it leaves out Img 3, whose recipe does. Hence two lines.
         l[0]["usage"] = json::array({{{"category", "Img"}, {"id", 7}}});
     },
     {"catalogue/illustrations.json: [0] id 1: usage-mismatch: usage lists Img 7, whose recipe does not use "
      "Img 1",
      "catalogue/illustrations.json: [0] id 1: usage-mismatch: the recipe of Img 3 uses Img 1 but its usage "
      "list "
      "omits it"}},
    {"list where an object belongs",
     "catalogue/skill_icons.json",
     [](json& o) { o = json::array(); },
     {"catalogue/skill_icons.json: file-type: the file must map element names to pictures"}},
    {"record that is not an object",
     "catalogue/frames.json",
     [](json& l) { l.push_back(42); },
     {"catalogue/frames.json: [10]: record-type: a record must be a JSON object"}},
};

// Joins the copied folder with a table entry, so every entry runs as a test of its own on its own
// intact copy. GoogleTest names are written with a leading :: because inside cs a bare testing can
// mean cs::testing.
class Breakages : public BrokenCopy, public ::testing::WithParamInterface<Breakage> {};

TEST_P(Breakages, ReportExactlyTheirLines) {
    const Breakage& b = GetParam();
    Edit(b.file, b.change);
    // ElementsAreArray compares count, order and full text, so a change that sets off additional
    // complaints fails even when its own line is present.
    EXPECT_THAT(Lines(), ElementsAreArray(b.expected));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Breakages, ::testing::ValuesIn(kBreakages), cs::testing::ByName());

TEST_F(BrokenCopy, UnparsableJsonNamesFileAndPosition) {
    // The position is that of the second comma: in the second line the brace is column 3, the
    // digit 1 is column 10, and the two commas are columns 11 and 12.
    WriteText("catalogue/frames.json", "[\n  {\"id\": 1,,}\n]\n");
    EXPECT_THAT(Lines(),
                ElementsAreArray({"catalogue/frames.json: parse: parse error at line 2, column 12: syntax "
                                  "error while parsing object key - unexpected ','; expected string "
                                  "literal"}));
}

TEST_F(BrokenCopy, InvalidUtf8IsAParseError) {
    // The byte 0xFF cannot occur in UTF-8. It stands inside an otherwise well-formed string, so
    // the encoding alone makes the file unreadable.
    WriteText("catalogue/skill_icons.json", "{\"Normal\": \"emoji:\xff\"}");
    const auto lines = Lines();
    // Stops the test before lines[0] is read from an empty list. It also shows that the icons an
    // unreadable file fails to supply are not reported one by one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("catalogue/skill_icons.json: parse: parse error at line 1"));
}

TEST_F(BrokenCopy, FarTooDeepNestingIsOneLineNotACrash) {
    // None of the 100000 brackets is closed, yet the report names the depth rather than an
    // unexpected end: the limit of 100 levels takes precedence over the missing ends.
    WriteText("catalogue/frames.json", std::string(100000, '['));
    EXPECT_THAT(Lines(),
                ElementsAreArray({"catalogue/frames.json: nested-too-deeply: nested too deeply: lists and "
                                  "objects may nest at most 100 levels"}));
}

TEST_F(BrokenCopy, CommentsAreAllowedAsInEveryContentFile) {
    std::ifstream in(dir / "catalogue/frames.json");
    std::stringstream text;
    // Takes the file as raw text instead of through Read, and completely, before WriteText
    // truncates the same file. The shipped records therefore follow the two comments unchanged.
    text << in.rdbuf();
    WriteText("catalogue/frames.json", "// frames, plain first\n/* reviewed */" + text.str());
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

TEST_F(BrokenCopy, EmptyAndMissingFiles) {
    // An empty file counts as a parse error, while a removed one has a rule of its own. With no
    // backgrounds read there is no record 0 either, but the plain-record line from the table above
    // does not appear.
    WriteText("catalogue/backgrounds.json", "");
    fs::remove(dir / "catalogue/recipes.json");
    // Nothing more about the records those files should have held.
    EXPECT_THAT(Lines(),
                ElementsAreArray({"catalogue/backgrounds.json: parse: parse error at line 1, column 1: "
                                  "syntax error while parsing value - unexpected end of input; expected "
                                  "'[', '{', or a literal",
                                  "catalogue/recipes.json: missing-file: the file is missing"}));
}

TEST_F(BrokenCopy, MissingFolderReportsEveryFileWithoutThrowing) {
    const LoadReport r = ValidateContent(dir / "nowhere");
    // One problem for each of the nine catalogue files: illustrations, effects, backgrounds,
    // frames, extra items, skills, skill icons, materials and recipes. A new required file changes
    // this count. Stopping here on a mismatch keeps the loop from judging an incomplete report.
    ASSERT_EQ(r.size(), 9u);
    for (const LoadProblem& p : r.problems()) EXPECT_EQ(p.rule, "missing-file") << p.ToString();
}

TEST_F(BrokenCopy, PictureFilesAreRequiredOnlyWhenAsked) {
    ValidationOptions strict;
    strict.requirePictureFiles = true;
    const auto before = Lines(strict);
    EXPECT_FALSE(before.empty());
    // Contains is used because the other pictures are absent from the copy too and give lines of
    // their own.
    EXPECT_THAT(before, ::testing::Contains("catalogue/frames.json: [0] id 0: sprite: picture-file: "
                                            "\"art/frames/plain.svg\": no such file in the content folder"));
    // An output stream creates a file but not its parent folders, so without this step the picture
    // would not be written and the count below would not change.
    fs::create_directories(dir / "art/frames");
    WriteText("art/frames/plain.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    const auto after = Lines(strict);
    // Supplying one picture removes exactly one line, so no second record complains about the same
    // file. Adding 1 to the smaller side avoids subtracting unsigned sizes, which would wrap
    // around below zero.
    EXPECT_EQ(after.size() + 1, before.size());
    // With default options the pictures that are still absent are not reported.
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BrokenCopy, ExplicitUsageOrderIsKept) {
    // Star Dust (item 2) is used by Hologram, Aurora, Crystal frame and Moon Shard, in recipe order.
    const json reversed = json::array({{{"category", "ExtraItem"}, {"id", 4}},
                                       {{"category", "CardFrame"}, {"id", 6}},
                                       {{"category", "Background"}, {"id", 9}},
                                       {{"category", "ImgMaterial"}, {"id", 9}}});
    // The list names the same four results as the recipes, just backwards. Any other set would
    // raise usage-mismatch, so the order is the one thing that differs.
    Edit("catalogue/extra_items.json", [&](json& l) { (*ById(l, 2))["usage"] = reversed; });
    // Loads directly instead of calling Lines, because this test needs the linked records as well
    // as the report.
    CatalogueLoad load = LoadCatalogue(dir);
    EXPECT_TRUE(load.report.ok()) << ::testing::PrintToString(load.report.Lines());
    const SpriteDataPtr dust = load.catalogue.getExtraItemByID(2);
    // Ends the test here if the item is gone, since the loop below dereferences the pointer.
    ASSERT_NE(dust, nullptr);
    std::vector<std::pair<SpriteData::Category, int>> got;
    // Each use points to the record a recipe produces. Reducing it to category and id gives values
    // that can be compared with the written list, order included.
    for (const auto& u : dust->usageList) got.emplace_back(u->category, u->id);
    using C = SpriteData::Category;
    EXPECT_EQ(got, (std::vector<std::pair<C, int>>{
                       {C::ExtraItem, 4}, {C::CardFrame, 6}, {C::Background, 9}, {C::ImgMaterial, 9}}));
}

TEST_F(BrokenCopy, DuplicatedIdsStillLoadAndTheFirstWins) {
    Edit("catalogue/effects.json", [](json& l) {
        // A separate value, not a reference: setting 9999 through a reference would alter the
        // original record and leave nothing to tell the two apart.
        json copy = l[1];
        copy["value"] = 9999;
        l.push_back(copy);
    });
    CatalogueLoad load = LoadCatalogue(dir);
    // A failed rule does not discard the catalogue: the report names the duplicate, and the lookup
    // still answers with the earlier record, value 30 rather than 9999.
    EXPECT_TRUE(load.report.HasRule("unique-id"));
    EXPECT_EQ(load.catalogue.FindRecord(SpriteData::Category::ImgMaterial, 1)->value, 30);
}

}  // namespace
}  // namespace cs
