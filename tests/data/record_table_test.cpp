// A record table reads a plain record field by field: each broken rule is one problem naming the
// file, the record's path and field, the rule and the reason, and a refused value keeps its default.
#include "platform/data/record_table.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "support/case_name.h"

namespace cs::testing {
namespace {

enum class Shade { Light, Dark };

// Serves both as a single member and as a list element of Box. weight is a float, so a JSON number
// such as 1e39, which a double can hold, is out of its range.
struct Part {
    int id = 0;
    float weight = 1.f;
};

// The member initialisers are part of the expectations: a missing or refused field keeps them and
// the reference prints them, so changing count from 3 or title from "plain" breaks the tests
// below.
struct Box {
    std::string title = "plain";
    int count = 3;
    double chance = 0.5;
    bool open = false;
    Shade shade = Shade::Light;
    std::vector<int> sizes;
    Part main;
    std::vector<Part> parts;
    // A vector of pairs instead of a sorted map, so that the entries can stay in the order of the
    // file.
    std::vector<std::pair<std::string, int>> marks;
};

// The table is a function-local static, built on the first call and kept to the end of the
// program, so BoxTable and the reference test can refer to it without owning it.
const RecordTable<Part>& PartTable() {
    static const RecordTable<Part> t = [] {
        RecordTable<Part> t("part", "a part of a box");
        t.Field("id", &Part::id).Required();
        t.Field("weight", &Part::weight).AtLeast(0);
        return t;
    }();
    return t;
}

const RecordTable<Box>& BoxTable() {
    static const RecordTable<Box> t = [] {
        // Gives the spellings a file may use for shade; the unknown-value problem and the
        // reference list them as Light, Dark.
        DefineEnum<Shade>({{Shade::Light, "Light"}, {Shade::Dark, "Dark"}});
        RecordTable<Box> t("box", "a test record");
        t.Field("title", &Box::title).NonEmpty();
        t.Field("count", &Box::count).AtLeast(1).AtMost(10);
        t.Field("chance", &Box::chance).AtLeast(0).AtMost(1);
        t.Field("open", &Box::open);
        t.Field("shade", &Box::shade);
        t.Field("sizes", &Box::sizes, ListOf(CodecValue<int>()));
        t.Field("main", &Box::main, RecordValue(PartTable())).Required();
        t.Field("parts", &Box::parts, ListOf(RecordValue(PartTable()), true));
        t.Field("marks", &Box::marks, MapOf(CodecValue<int>()));
        // Accepts the key without storing it: Box has no such member, yet a file that holds note
        // gets no unknown-field problem.
        t.Ignored("note", "for authors");
        // The rule looks at the filled Box, not at the JSON. When a count of 40 has been refused
        // the member still holds 3, so an open box there gives no second problem about count.
        t.Check([](Box& b, const RecordScope& at) {
            // Naming count puts the problem on that field's path. Since the field itself admits 1
            // to 10, this catches 6 to 10 in an open box; 5 passes.
            if (b.open && b.count > 5) at.Problem("count", "open-box", "an open box holds at most 5");
        });
        return t;
    }();
    return t;
}

struct BrokenCase {
    const char* what;
    const char* json;
    const char* line;  // the one problem, whole
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class BrokenRecords : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRecords, GiveOneProblemWithWhereRuleAndReason) {
    const BrokenCase& c = GetParam();
    LoadReport report;
    Box box;
    EXPECT_FALSE(BoxTable().Read(Json::parse(c.json), box, RecordScope(report, "boxes/a.json")));
    // Comparing the whole list makes a second, follow-on problem fail the case just as a wrong
    // text does.
    EXPECT_EQ(report.Lines(), std::vector<std::string>{c.line});
}

// Each input breaks a single rule, so the objects aimed at another field still carry a main with
// an id; without it a missing-field problem would join the expected one.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenRecords,
    ::testing::Values(
        BrokenCase{"not an object", "[1]",
                   "boxes/a.json: field-type: wrong type: expected an object (box), found a list"},
        BrokenCase{"wrong type", R"({"main": {"id": 1}, "count": "two"})",
                   "boxes/a.json: count: field-type: wrong type: expected an integer, found a string"},
        BrokenCase{"fraction for an integer", R"({"main": {"id": 1}, "count": 2.5})",
                   "boxes/a.json: count: field-type: wrong type: expected an integer, found a number"},
        BrokenCase{"missing required", R"({"title": "t"})",
                   "boxes/a.json: main: missing-field: required field \"main\" is missing"},
        BrokenCase{"missing required in a nested record", R"({"main": {}})",
                   "boxes/a.json: main: id: missing-field: required field \"id\" is missing"},
        BrokenCase{"below the least", R"({"main": {"id": 1}, "count": 0})",
                   "boxes/a.json: count: value-range: must be at least 1, found 0"},
        BrokenCase{"above the most", R"({"main": {"id": 1}, "chance": 1.5})",
                   "boxes/a.json: chance: value-range: must be at most 1, found 1.5"},
        BrokenCase{"too large for a float", R"({"main": {"id": 1, "weight": 1e39}})",
                   "boxes/a.json: main: weight: field-value: the number is too large"},
        BrokenCase{"empty string", R"({"main": {"id": 1}, "title": ""})",
                   "boxes/a.json: title: field-value: must not be empty"},
        BrokenCase{"unknown field", R"({"main": {"id": 1}, "cuont": 2})",
                   "boxes/a.json: cuont: unknown-field: unknown field \"cuont\""},
        BrokenCase{"unknown enumeration value", R"({"main": {"id": 1}, "shade": "Grey"})",
                   "boxes/a.json: shade: field-value: unknown value \"Grey\" (one of Light, Dark)"},
        BrokenCase{"bad list element", R"({"main": {"id": 1}, "sizes": [1, "x"]})",
                   "boxes/a.json: sizes[1]: field-type: wrong type: expected an integer, found a string"},
        BrokenCase{"bad record in a list",
                   R"({"main": {"id": 1}, "parts": [{"id": 2}, {"id": 3, "weight": -1}]})",
                   "boxes/a.json: parts[1]: weight: value-range: must be at least 0, found -1"},
        BrokenCase{"bad map value", R"({"main": {"id": 1}, "marks": {"a": 1, "b": true}})",
                   "boxes/a.json: marks.b: field-type: wrong type: expected an integer, found a boolean"},
        BrokenCase{"rule across fields", R"({"main": {"id": 1}, "open": true, "count": 6})",
                   "boxes/a.json: count: open-box: an open box holds at most 5"}),
    [](const auto& info) { return CaseName(info.param.what); });

TEST(RecordTable, MissingAndRefusedFieldsKeepTheirDefaultsAndTheRestIsRead) {
    LoadReport report;
    Box box;
    const Json j = Json::parse(R"({"main": {"id": 7}, "count": 40, "open": true, "note": "anything",
                                   "parts": [{"id": 1, "weight": 2}, {"id": "x"}, {"id": 3}],
                                   "marks": {"z": 1, "a": 2}})");
    // The scope starts inside a larger file, at boxes[2]. A field is added after a colon and a
    // list after a dot, which gives "boxes[2]: count" but "boxes[2].parts[1]: id". The result is
    // false even though the good fields have been read.
    EXPECT_FALSE(BoxTable().Read(j, box, RecordScope(report, "boxes/a.json", "boxes[2]")));
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{
                                  "boxes/a.json: boxes[2]: count: value-range: must be at most 10, found 40",
                                  "boxes/a.json: boxes[2].parts[1]: id: field-type: wrong type: expected an "
                                  "integer, found a string"}));
    EXPECT_EQ(box.title, "plain");
    EXPECT_EQ(box.count, 3);
    EXPECT_EQ(box.chance, 0.5);
    EXPECT_TRUE(box.open);
    EXPECT_EQ(box.main.id, 7);
    EXPECT_EQ(box.main.weight, 1.f);
    ASSERT_EQ(box.parts.size(), 2u);  // the bad element is left out
    EXPECT_EQ(box.parts[0].weight, 2.f);
    // The third element of the file moves up to index 1, so positions in the list match the file
    // only up to the first refused element.
    EXPECT_EQ(box.parts[1].id, 3);
    EXPECT_EQ(box.marks, (std::vector<std::pair<std::string, int>>{{"z", 1}, {"a", 2}}));  // file order
}

TEST(RecordTable, TheReferenceListsEveryFieldWithTypeDefaultAndRules) {
    const std::string doc = FieldReference("Fields", "Intro.", {&BoxTable().schema(), &PartTable().schema()});
    EXPECT_THAT(doc, ::testing::HasSubstr("## box\n\na test record\n"));
    // The 3 is the initialiser of Box::count, and the bounds are those given to AtLeast and
    // AtMost.
    EXPECT_THAT(doc, ::testing::HasSubstr("| `count` | integer | `3` | ≥ 1, ≤ 10 |  |\n"));
    EXPECT_THAT(doc, ::testing::HasSubstr("| `title` | string | `\"plain\"` | not empty |  |\n"));
    EXPECT_THAT(doc, ::testing::HasSubstr("| `shade` | one of Light, Dark | `\"Light\"` |  |  |\n"));
    // A required field shows that word in the column where others show their default.
    EXPECT_THAT(doc, ::testing::HasSubstr("| `main` | part | required |  |  |\n"));
    EXPECT_THAT(doc, ::testing::HasSubstr("| `parts` | list of part | `[]` |  |  |\n"));
    EXPECT_THAT(doc, ::testing::HasSubstr("| `note` | anything |  |  | for authors |\n"));
    EXPECT_THAT(doc, ::testing::HasSubstr("## part\n"));
}

}  // namespace
}  // namespace cs::testing
