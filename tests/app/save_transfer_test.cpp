// `cardsmith save export` and `cardsmith save import` as a player or a studio meets them: the
// document is the save, a refused file changes nothing, and an import keeps the old file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "catalogue/card_data.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "save/raw_db.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

using test::kBinary;
using test::Result;
using test::RunCardsmith;

// Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
// cannot be opened gives an empty string and no error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the game reads from a save, key by key, as one comparable value.
struct Contents {
    // An empty optional stands for a key without a value, which keeps it apart from a stored 0.
    std::optional<int> coin, poolLevel;
    std::array<std::optional<IntMap>, 5> parts;
    std::optional<std::vector<CardData>> cards;
    // Compares member by member, so a key that is absent on one side and present on the other
    // makes two saves unequal.
    bool operator==(const Contents&) const = default;
};

// Opens the save read-only, since the tests look at saves between runs of the program and later
// compare their bytes.
Contents Read(const fs::path& file) {
    SaveStore store(file.string(), SaveStore::Access::ReadOnly);
    Contents c;
    c.coin = store.Load<int>("Coin");
    c.poolLevel = store.Load<int>("PoolLevel");
    const char* maps[] = {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"};
    // The position in `maps` is also the position in `parts`, so the array size, the list of names
    // and the loop limit have to change together.
    for (int i = 0; i < 5; ++i) c.parts[i] = store.Load<IntMap>(maps[i]);
    c.cards = store.Load<std::vector<CardData>>("ownCard");
    return c;
}

// Gives each test its own folder with a copy of the prepared inventory save as player.db, and runs
// the real program on it. The shipped save itself is never handed to the program.
class SaveTransfer : public ::testing::Test {
  protected:
    test::TempDir tmp{"cs-save-transfer"};
    // Members are initialised in the order they are declared: the folder's path needs `tmp`, and
    // the save's path below needs `dir`. Reordering them would read a member before it exists.
    const fs::path dir = tmp.Path();
    const fs::path save = dir / "player.db";

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing binary gives
        // this one message and not a row of confusing ones.
        ASSERT_TRUE(fs::exists(kBinary)) << "build the cardsmith target first: " << kBinary;
        fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
        // The copy takes over the permissions of its source, which may be read-only. Adding the
        // owner's bits lets imports write to it and leaves the other bits alone.
        fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    // Like Import, this takes the save first and the document second. The single quotes keep a
    // path with spaces in one piece.
    Result Export(const fs::path& from, const fs::path& to) {
        return RunCardsmith("save export '" + to.string() + "' --save '" + from.string() + "'");
    }
    Result Import(const fs::path& into, const fs::path& from) {
        return RunCardsmith("save import '" + from.string() + "' --save '" + into.string() + "'");
    }
    // The prepared save as an exported document.
    OJson Exported() {
        // The document stays in the test's folder as exported.json. As this function returns a
        // value it can only use EXPECT, so after a failed export the parse still runs and throws
        // on missing input.
        const fs::path file = dir / "exported.json";
        Result r = Export(save, file);
        EXPECT_EQ(r.code, 0) << r.out;
        std::ifstream in(file);
        return OJson::parse(in);
    }
    // Looks for the suffix anywhere in the name, so numbered backups such as
    // player.db.before-import-2 are found as well as the first one.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".before-import") != std::string::npos)
                out.push_back(e.path());
        return out;
    }
};

TEST_F(SaveTransfer, ExportWritesEveryKeyInTheDocumentedForm) {
    const OJson doc = Exported();
    EXPECT_EQ(doc["format"], "cardsmith save");
    EXPECT_EQ(doc["version"], 1);
    const OJson& keys = doc["keys"];
    EXPECT_EQ(keys["Coin"], 1250);
    // Maps keep the save's order, which the inventory screens show.
    EXPECT_EQ(keys["ownImage"].dump(), R"({"12":3,"7":1,"2":2,"5":4,"1":1500,"9":1,"24":2})");
    // Fatal, because the next check reads the card at index 1.
    ASSERT_EQ(keys["ownCard"].size(), 8u);
    EXPECT_EQ(
        keys["ownCard"][1].dump(),
        R"({"cardId":1,"image":9,"imageMat":2,"background":2,"frame":6,"price":576,"cardName":"Reef Siren","skills":[22,24]})");
    // A key the save does not hold is left out rather than invented.
    EXPECT_FALSE(keys.contains("PoolLevel"));
    EXPECT_FALSE(keys.contains("TutorialProgress"));
}

// Takes the save through a document into a new file and out to a second document. Comparing the
// two documents byte by byte also catches a change of order or layout, which comparing the loaded
// values may not show.
TEST_F(SaveTransfer, ExportThenImportGivesTheSameSave) {
    const fs::path first = dir / "first.json", second = dir / "second.json", fresh = dir / "fresh.db";
    ASSERT_EQ(Export(save, first).code, 0);
    // Into a new file, and over a save that held something else.
    Result r = Import(fresh, first);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Read(fresh), Read(save));
    ASSERT_EQ(Export(fresh, second).code, 0);
    EXPECT_EQ(ReadAll(first), ReadAll(second));

    const fs::path other = dir / "other.db";
    {
        // The block closes this store before the program opens the same file in its own process.
        SaveStore store(other.string());
        store.Save("Coin", 7);
        // The document has no PoolLevel, so this 4 must be gone after the import. The ownImage map
        // below must be replaced too and not merged: its part 3 is not in the document.
        store.Save("PoolLevel", 4);
        store.Save("ownImage", IntMap{{3, 1}});
    }
    r = Import(other, first);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Read(other), Read(save)) << "keys the document leaves out are removed";
}

TEST_F(SaveTransfer, TheGamePlaysOnAnImportedSaveWithoutRepairs) {
    OJson doc = Exported();
    // Coin changes an existing value, while the next two keys are new to this document and are
    // appended after the others. Step 5 is the highest tutorial step an import accepts.
    doc["keys"]["Coin"] = 77;
    doc["keys"]["PoolLevel"] = 3;
    doc["keys"]["TutorialProgress"] = 5;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the import reads it.
    std::ofstream(dir / "edited.json") << doc.dump(2);
    Result r = Import(save, dir / "edited.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Read(save).coin, 77);
    EXPECT_EQ(Read(save).poolLevel, 3);
    // Five frames in the Inventory scene make the game load the imported save, and the log is then
    // searched for errors.
    r = RunCardsmith("--headless --frames 5 --scene Inventory --save '" + save.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    const fs::path again = dir / "again.json";
    ASSERT_EQ(Export(save, again).code, 0);
    std::ifstream in(again);
    // Objects of ordered_json are equal only if their keys also come in the same order, so this
    // checks the order of the exported keys as well as their values.
    EXPECT_EQ(OJson::parse(in), doc) << "the game took the imported save as it was";
}

TEST_F(SaveTransfer, ImportKeepsTheOldFileAsABackup) {
    // Read before the first import, as this is what the backup must match byte for byte.
    const std::string before = ReadAll(save);
    const Contents old = Read(save);
    OJson doc = Exported();
    doc["keys"]["Coin"] = 5;
    std::ofstream(dir / "a.json") << doc.dump();
    Result r = Import(save, dir / "a.json");
    ASSERT_EQ(r.code, 0) << r.out;
    // The suffix goes after the whole file name, extension included.
    const fs::path backup = dir / "player.db.before-import";
    EXPECT_NE(r.out.find("the previous save is kept as " + backup.string()), std::string::npos) << r.out;
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadAll(backup), before);
    EXPECT_EQ(Read(backup), old);
    EXPECT_EQ(Read(save).coin, 5);

    // A second import keeps the first backup and adds another.
    doc["keys"]["Coin"] = 6;
    std::ofstream(dir / "b.json") << doc.dump();
    ASSERT_EQ(Import(save, dir / "b.json").code, 0);
    EXPECT_EQ(ReadAll(backup), before);
    // Fatal, since the next line opens this backup. It must hold the balance 5 left by the first
    // import, while the first backup still has the prepared save's bytes and the live save has 6.
    ASSERT_TRUE(fs::exists(dir / "player.db.before-import-2"));
    EXPECT_EQ(Read(dir / "player.db.before-import-2").coin, 5);
    EXPECT_EQ(Read(save).coin, 6);
}

// A missing save ends with code 2, whereas a refused document ends with 1. The last check makes
// sure that looking for the save did not create an empty one at that path.
TEST_F(SaveTransfer, ExportOfAMissingSaveSaysSoAndWritesNothing) {
    Result r = Export(dir / "none.db", dir / "out.json");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(r.out, "cardsmith: no save file at " + (dir / "none.db").string() +
                         " (choose one with --save FILE)\n");
    EXPECT_FALSE(fs::exists(dir / "out.json"));
    EXPECT_FALSE(fs::exists(dir / "none.db"));
}

// A save whose keys the document cannot all hold: the export names what it would lose and
// writes nothing.
struct LossyExport {
    const char* name;
    const char* sql;       // run on the prepared save
    const char* expected;  // part of the output
};
void PrintTo(const LossyExport& c, std::ostream* os) {
    *os << c.sql;
}

class SaveTransferLossyExport : public SaveTransfer, public ::testing::WithParamInterface<LossyExport> {};

TEST_P(SaveTransferLossyExport, NamesWhatWouldBeLostAndWritesNothing) {
    test::RawDb(save.string()).Exec(GetParam().sql);
    const Result r = Export(save, dir / "out.json");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(GetParam().expected), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "out.json"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTransferLossyExport,
    ::testing::Values(LossyExport{"UnknownKey", "INSERT INTO kv(key, kind, value) VALUES('Gems', 'int', '5')",
                                  "the save holds 'Gems', a key this version of Cardsmith does not know"},
                      LossyExport{
                          "NewerFormat", "PRAGMA user_version=3",
                          "written by a newer version of Cardsmith (save format 3; this version knows 2)"}),
    [](const ::testing::TestParamInfo<LossyExport>& i) { return std::string(i.param.name); });

// A save the game repairs when it loads it (hand-edited, or from before a content update that took
// parts away): the export writes what the game plays, says what it repaired, and imports again.
struct DamagedExport {
    const char* name;
    const char* sql;       // run on the prepared save
    const char* repaired;  // part of the export's message
    std::function<void(const OJson& keys)> check;
};
void PrintTo(const DamagedExport& c, std::ostream* os) {
    *os << c.sql;
}

class SaveTransferDamagedExport : public SaveTransfer, public ::testing::WithParamInterface<DamagedExport> {};

TEST_P(SaveTransferDamagedExport, WritesWhatTheGameLoadsAndImportsAgain) {
    const DamagedExport& c = GetParam();
    test::RawDb(save.string()).Exec(c.sql);
    const fs::path played = dir / "played.db";
    fs::copy_file(save, played);

    const fs::path file = dir / "out.json";
    Result r = Export(save, file);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.repaired), std::string::npos) << r.out;
    std::ifstream in(file);
    const OJson doc = OJson::parse(in);
    c.check(doc["keys"]);

    // The game, loading the same damaged save, keeps exactly what the document holds.
    r = RunCardsmith("--headless --frames 5 --scene Inventory --save '" + played.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const fs::path afterPlay = dir / "after-play.json";
    r = Export(played, afterPlay);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("repaired"), std::string::npos) << "the game saved its repair: " << r.out;
    EXPECT_EQ(ReadAll(afterPlay), ReadAll(file));

    const fs::path fresh = dir / "fresh.db";
    r = Import(fresh, file);
    EXPECT_EQ(r.code, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTransferDamagedExport,
    ::testing::Values(
        DamagedExport{
            "CardWithARemovedEffect",
            "UPDATE list_items SET value = json_set(value, '$.imageMat', 999) WHERE key = 'ownCard' "
            "AND json_extract(value, '$.cardId') = 1",
            "card 1: effect 999, which the catalogue does not have, became the plain effect 0",
            [](const OJson& k) {
                EXPECT_EQ(k["ownCard"][1]["imageMat"], 0);
                EXPECT_EQ(k["ownCard"][1]["price"], 576) << "the card keeps its price";
            }},
        DamagedExport{"CardWithARemovedIllustration",
                      "UPDATE list_items SET value = json_set(value, '$.image', 999) WHERE key = 'ownCard' "
                      "AND json_extract(value, '$.cardId') = 1",
                      "card 1: illustration 999 is not in the catalogue: set aside in damaged_values (it was "
                      "worth 576 coins)",
                      [](const OJson& k) {
                          ASSERT_EQ(k["ownCard"].size(), 7u);
                          for (const OJson& card : k["ownCard"]) EXPECT_NE(card["cardId"], 1);
                      }},
        DamagedExport{
            "CardWithAnUnknownSkill",
            "UPDATE list_items SET value = json_set(value, '$.skills', json('[22,999]')) WHERE key = "
            "'ownCard' AND json_extract(value, '$.cardId') = 1",
            "card 1: skill(s) 999 dropped",
            [](const OJson& k) { EXPECT_EQ(k["ownCard"][1]["skills"], OJson::array({22})); }},
        DamagedExport{"PartGivenTwice",
                      "UPDATE kv SET value = '{\"12\":3,\"7\":1,\"12\":5}' WHERE key = 'ownImage'",
                      "part(s) given more than once 12 (5)",
                      [](const OJson& k) { EXPECT_EQ(k["ownImage"].dump(), R"({"12":5,"7":1})"); }},
        DamagedExport{"CountBelowOne", "UPDATE kv SET value = '{\"12\":-3,\"7\":1}' WHERE key = 'ownImage'",
                      "counts below one for part(s) 12 (-3), dropped",
                      [](const OJson& k) { EXPECT_EQ(k["ownImage"].dump(), R"({"7":1})"); }},
        DamagedExport{"CardIdGivenTwice",
                      "UPDATE list_items SET value = json_set(value, '$.cardId', 0) WHERE key = 'ownCard' "
                      "AND json_extract(value, '$.cardId') = 3",
                      "(id 0): 1 card(s) get fresh ids",
                      [](const OJson& k) {
                          EXPECT_EQ(k["ownCard"][0]["cardId"], 0) << "the first card keeps the id";
                          EXPECT_EQ(k["ownCard"][3]["cardId"], 3) << "the smallest free id";
                      }}),
    [](const ::testing::TestParamInfo<DamagedExport>& i) { return std::string(i.param.name); });

TEST_F(SaveTransfer, ExportLowersAPackLevelAboveTheHighestPack) {
    { SaveStore(save.string()).Save("PoolLevel", 9); }
    const fs::path file = dir / "out.json";
    Result r = Export(save, file);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("'PoolLevel': 9 is above the highest pack level 3"), std::string::npos) << r.out;
    std::ifstream in(file);
    EXPECT_EQ(OJson::parse(in)["keys"]["PoolLevel"], 3);
    r = Import(dir / "fresh.db", file);
    EXPECT_EQ(r.code, 0) << r.out;
}

// An import the game refuses: the document (the prepared save's export, changed by `edit`, or
// `text` as it stands) and the lines it must give, one per problem.
struct BadImport {
    const char* name;
    // Receives the value of "keys" and not the whole document. It may be null only when `text` is
    // given, because calling an empty std::function throws.
    std::function<void(OJson& keys)> edit;
    // Order counts, as the test compares the complete output and not single lines.
    std::vector<std::string> lines;  // each "<file>: " + this
    std::string text;                // instead of the edited export, when given
};
// GoogleTest finds this through the argument's type and prints the case name in place of raw
// bytes.
void PrintTo(const BadImport& c, std::ostream* os) {
    *os << c.name;
}

// A number written as the JSON library never writes one ("1e2", "1.0", 2^64): an edit sets the
// text Raw("1e2"), which the document then holds unquoted.
std::string Raw(const std::string& number) {
    return "<raw>" + number + "</raw>";
}
std::string WithRawNumbers(std::string text) {
    for (std::size_t at; (at = text.find("\"<raw>")) != std::string::npos;) {
        const std::size_t end = text.find("</raw>\"", at);
        text = text.substr(0, at) + text.substr(at + 6, end - at - 6) + text.substr(end + 7);
    }
    return text;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SaveTransfer.
class SaveTransferRefusal : public SaveTransfer, public ::testing::WithParamInterface<BadImport> {};

TEST_P(SaveTransferRefusal, NamesEachProblemAndLeavesTheSaveAsItWas) {
    const BadImport& c = GetParam();
    std::string text = c.text;
    if (text.empty()) {
        OJson doc = Exported();
        c.edit(doc["keys"]);
        text = WithRawNumbers(doc.dump(2));
    }
    const fs::path file = dir / "bad.json";
    std::ofstream(file) << text;
    const std::string before = ReadAll(save);

    Result r = Import(save, file);
    EXPECT_EQ(r.code, 1) << r.out;
    std::string expected;
    for (const std::string& l : c.lines) expected += file.string() + ": " + l + "\n";
    expected += "cardsmith: " + file.string() + " is refused (" + std::to_string(c.lines.size()) +
                " problem" + (c.lines.size() == 1 ? "" : "s") + "); the save is unchanged\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(ReadAll(save), before);
    EXPECT_TRUE(Backups().empty()) << "nothing to back up when nothing is written";
}

// Leaves the outer object open, so a case adds the value of "keys" and the closing brace. Repeated
// keys have to be written as text like this, because a parsed object holds each key once.
const std::string kHead = R"({"format": "cardsmith save", "version": 1, "keys": )";

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTransferRefusal,
    ::testing::Values(
        BadImport{"NotJson", nullptr, {"not a JSON document"}, "{\"format\": "},
        BadImport{"NotAnObject", nullptr, {"the document: must be an object, not an array"}, "[1, 2]"},
        BadImport{
            "WrongFormatAndVersion",
            nullptr,
            {"format: must be \"cardsmith save\"", "version: must be 1 (the only version this game reads)"},
            R"({"format": "other", "version": 2, "keys": {}})"},
        BadImport{"KeysMissing",
                  nullptr,
                  {"keys: must be an object of the save's keys"},
                  R"({"format": "cardsmith save", "version": 1})"},
        BadImport{"UnknownKey", [](OJson& k) { k["Gold"] = 5; }, {"keys: unknown key \"Gold\""}},
        BadImport{
            "NegativeBalance", [](OJson& k) { k["Coin"] = -5; }, {"Coin: a balance is at least 0, not -5"}},
        BadImport{"BalanceAsText",
                  [](OJson& k) { k["Coin"] = "1250"; },
                  {"Coin: must be a whole number, not a string"}},
        BadImport{"BalanceFraction",
                  [](OJson& k) { k["Coin"] = 1.5; },
                  {"Coin: must be a whole number, not the fraction 1.5"}},
        BadImport{"BalanceBeyondAnyInt",
                  [](OJson& k) { k["Coin"] = 5'000'000'000LL; },
                  {"Coin: is too large (at most 2147483647), not 5000000000"}},
        BadImport{"BalanceBeyond64Bits",
                  [](OJson& k) { k["Coin"] = Raw("18446744073709551616"); },
                  {"Coin: is too large (at most 2147483647), not 1.8446744073709552e+19"}},
        BadImport{"BalanceWithAnExponent",
                  [](OJson& k) { k["Coin"] = Raw("1e2"); },
                  {"Coin: must be written as a whole number (100), not 100.0"}},
        BadImport{"CountWithAPoint",
                  [](OJson& k) { k["ownImage"]["12"] = Raw("1.0"); },
                  {"ownImage.\"12\": must be written as a whole number (1), not 1.0"}},
        BadImport{"CountBelowAnyInt",
                  [](OJson& k) { k["ownImage"]["12"] = Raw("-1e30"); },
                  {"ownImage.\"12\": is too small (at least -2147483648), not -1e+30"}},
        BadImport{"NegativeCount",
                  [](OJson& k) { k["ownImage"]["12"] = -3; },
                  {"ownImage.\"12\": a count is at least 1, not -3"}},
        BadImport{"ZeroCount",
                  [](OJson& k) { k["ownFrame"]["5"] = 0; },
                  {"ownFrame.\"5\": a count is at least 1, not 0"}},
        BadImport{"UnknownPartId",
                  [](OJson& k) { k["ownBackground"]["999"] = 1; },
                  {"ownBackground.\"999\": the catalogue has no Background with id 999"}},
        BadImport{"PartIdNotANumber",
                  [](OJson& k) { k["ownExtraItem"]["one"] = 1; },
                  {"ownExtraItem.\"one\": a part id must be a whole number"}},
        BadImport{"PartIdTwiceInTwoSpellings",
                  [](OJson& k) { k["ownImageMat"]["08"] = 1; },
                  {"ownImageMat.\"08\": part id 8 is given twice"}},
        BadImport{"MapAsList",
                  [](OJson& k) {
                      k["ownImage"] = OJson::array({1, 2});
                  },
                  {"ownImage: must be an object of part id to count, not an array"}},
        BadImport{"KeyGivenTwice",
                  nullptr,
                  {"keys.ownImage: key \"1\" is given twice", "the document: key \"keys\" is given twice"},
                  kHead + R"({"ownImage": {"1": 2, "1": 3}}, "keys": {}})"},
        BadImport{"CardIdTwice",
                  [](OJson& k) { k["ownCard"][3]["cardId"] = 1; },
                  {"ownCard[3]: card id 1 is given twice (also ownCard[1])"}},
        BadImport{"NegativeCardId",
                  [](OJson& k) { k["ownCard"][0]["cardId"] = -1; },
                  {"ownCard[0].cardId: a card id is at least 0, not -1"}},
        BadImport{"CardOfUnknownParts",
                  [](OJson& k) {
                      k["ownCard"][2]["frame"] = 99;
                      k["ownCard"][2]["skills"] = {12, 999};
                  },
                  {"ownCard[2]: the catalogue has no CardFrame id 99",
                   "ownCard[2]: the catalogue has no skill id 999"}},
        BadImport{"CardNameNumber",
                  [](OJson& k) { k["ownCard"][4]["cardName"] = 5; },
                  {"ownCard[4].cardName: must be a text, not a number"}},
        BadImport{"CardFieldMissing",
                  [](OJson& k) { k["ownCard"][5].erase("price"); },
                  {"ownCard[5]: a card needs the field \"price\""}},
        BadImport{"CardUnknownField",
                  [](OJson& k) { k["ownCard"][6]["shiny"] = true; },
                  {"ownCard[6]: unknown field \"shiny\""}},
        BadImport{"CardsNotAList",
                  [](OJson& k) { k["ownCard"] = 3; },
                  {"ownCard: must be a list of cards, not a number"}},
        BadImport{"PackLevelZero",
                  [](OJson& k) { k["PoolLevel"] = 0; },
                  {"PoolLevel: the pack level is at least 1, not 0"}},
        BadImport{"PackLevelBeyondTheHighestPack",
                  [](OJson& k) { k["PoolLevel"] = 4; },
                  {"PoolLevel: the pack level is at most 3 (the highest pack's), not 4"}},
        BadImport{"PackLevelOfAThousandMillion",
                  [](OJson& k) { k["PoolLevel"] = Raw("1e9"); },
                  {"PoolLevel: must be written as a whole number (1000000000), not 1000000000.0"}},
        BadImport{"CardWithOneSkillAThousandTimes",
                  [](OJson& k) { k["ownCard"][2]["skills"] = std::vector<int>(1000, 22); },
                  {"ownCard[2].skills: a card has at most 2 skills, not 1000"}},
        BadImport{"CardWithASkillTwice",
                  [](OJson& k) {
                      k["ownCard"][2]["skills"] = {22, 22};
                  },
                  {"ownCard[2].skills: skill 22 is given twice"}},
        BadImport{"CardPriceAsFraction",
                  [](OJson& k) { k["ownCard"][3]["price"] = 2.5; },
                  {"ownCard[3].price: must be a whole number, not the fraction 2.5"}},
        BadImport{"TutorialStepBeyondTheLast",
                  [](OJson& k) { k["TutorialProgress"] = 6; },
                  {"TutorialProgress: a tutorial step is at most 5, not 6"}},
        BadImport{"SeveralProblemsOneLineEach",
                  [](OJson& k) {
                      k["Coin"] = -1;
                      k["ownImage"]["12"] = -2;
                      k["ownCard"][7]["cardId"] = 0;
                  },
                  {"Coin: a balance is at least 0, not -1", "ownImage.\"12\": a count is at least 1, not -2",
                   "ownCard[7]: card id 0 is given twice (also ownCard[0])"}}),
    [](const ::testing::TestParamInfo<BadImport>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace cs
