// `cardsmith validate-content` on the screens: every scene and template is built and every graph's
// actions resolved where its machine sits, so a misspelling fails the check (exit 3, file, place
// and rule named) instead of a screen at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

// One change to one file of a copy of the shipped content, and the line the check must print.
struct Broken {
    const char* name;
    const char* file;  // in the content folder
    const char* find;  // its first occurrence is replaced
    const char* replace;
    const char* expected;  // part of the output
};
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.name;
}

class ContentCheck : public ::testing::Test {
  protected:
    test::TempDir tmp{"cs-content-check"};
    const fs::path content = tmp.Path() / "content";
    void SetUp() override {
        ASSERT_TRUE(fs::exists(test::kBinary)) << "build the cardsmith target first: " << test::kBinary;
        fs::copy(CS_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    void Edit(const std::string& file, const std::string& find, const std::string& replace) {
        std::ifstream in(content / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t at = text.find(find);
        ASSERT_NE(at, std::string::npos) << file << " no longer holds " << find;
        text.replace(at, find.size(), replace);
        std::ofstream(content / file) << text;
    }
    test::Result Check() const {
        return test::RunCardsmith("validate-content --content '" + content.string() + "'");
    }
};

class ContentCheckBroken : public ContentCheck, public ::testing::WithParamInterface<Broken> {};

TEST_P(ContentCheckBroken, FailsNamingTheFault) {
    const Broken& c = GetParam();
    Edit(c.file, c.find, c.replace);
    const test::Result r = Check();
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("is valid"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ContentCheckBroken,
    ::testing::Values(
        Broken{"misspelt component field", "scenes/MainMenu.json", R"("graph": "graphs/coin_text")",
               R"("graph": "graphs/coin_text", "grahp": "x")",
               R"(scenes/MainMenu.json: /Overlay/TopBar/Coins: FlowStateMachine.grahp: unknown-field: )"
               R"(unknown field "grahp")"},
        Broken{"unknown component", "scenes/MainMenu.json", R"({"type": "BackHandler")",
               R"({"type": "BakHandler")",
               R"(scenes/MainMenu.json: /BackActions/CardViewer: BakHandler: unknown-component: unknown )"
               R"(component "BakHandler")"},
        Broken{
            "bad object path in a scene reference", "scenes/MainMenu.json",
            R"("shownWith": "/Inventory/CardViewer")", R"("shownWith": "/Inventory/CardVeiwer")",
            R"(scenes/MainMenu.json: /BackActions/CardViewer: BackHandler.shownWith: dangling-reference: )"},
        Broken{"misspelt method of a call wired in a template", "templates/CardMaker.json",
               R"("method": "SendEvent", "argument": "Finish")",
               R"("method": "SendEvnt", "argument": "Finish")",
               "templates/CardMaker.json: Selection/Finish: Button.onClick: field-value: element 0: unknown "
               "method "
               "FlowStateMachine.SendEvnt"},
        // Placed by the start-up code only, never by a scene.
        Broken{
            "template that does not build", "templates/LoadingUI_Prefab.json", R"("progressBar": "Bar/Fill")",
            R"("progressBar": "Bar/Fil")",
            "templates/LoadingUI_Prefab.json: .: LoadingSceneController.progressBar: dangling-reference: "},
        // A state the machine enters first, and one it reaches only after a made card.
        Broken{"graph action naming a missing object", "graphs/card_maker.json", R"("Selection/Finish")",
               R"("Selection/Finsh")",
               "graphs/card_maker.json: states.Selecting.actions[0]: hide: object-path: no object at "
               "'Selection/Finsh' (the machine is on /Canvas/CardMaker)"},
        Broken{
            "graph action naming a missing object in a later state", "graphs/card_maker.json",
            R"({ "show": ["Result/Another", "Result/Made"] })",
            R"({ "show": ["Result/Another", "Result/Mad"] })",
            "graphs/card_maker.json: states.Made.actions[0]: show: object-path: no object at 'Result/Mad'"},
        Broken{"absolute path no scene holds", "graphs/card_maker.json", R"("/PreviewCard/Texts/Skill1")",
               R"("/PreviewCard/Texts/Skil1")",
               "graphs/card_maker.json: states.Saving.actions[4]: hide: object-path: no object at "
               "'/PreviewCard/Texts/Skil1'"},
        Broken{"group member naming a missing object", "graphs/main_menu.json",
               R"("Sell": "/Canvas/SellScreen")", R"("Sell": "/Canvas/SelScreen")",
               "graphs/main_menu.json: groups.screens.Sell: object-path: no object at "
               "'/Canvas/SelScreen'"},
        Broken{"shown member not in its group", "graphs/tutorial.json", R"({"showOnly": "Recipe")",
               R"({"showOnly": "Recipes")",
               "graphs/tutorial.json: states.Recipe.actions[1]: showOnly: unknown-member: 'Recipes' is not a "
               "member of group 'hints'"},
        Broken{"unknown group", "graphs/main_menu.json", R"({ "showOnly": "Sell", "group": "screens" })",
               R"({ "showOnly": "Sell", "group": "screen" })",
               "graphs/main_menu.json: states.Sell.actions[0]: group: unknown-group: no group 'screen' in "
               "'groups'"},
        Broken{
            "unknown text style", "templates/ExchangeScreen.json", R"("style": "Title", "text": "Exchange")",
            R"("style": "Titel", "text": "Exchange")",
            R"(Title: Text.style: unknown-style: unknown text style "Titel" (styles/text.json has Title, )"},
        Broken{
            "bad value in a text style", "styles/text.json", R"("Title": {"fontSize": 64,)",
            R"("Title": {"fontSize": "64",)",
            "styles/text.json: Title: fontSize: field-type: wrong type: expected a number, found a string"},
        Broken{"unknown layout preset", "templates/SellScreen.json",
               R"({"type": "RectTransform", "preset": "stretch"})",
               R"({"type": "RectTransform", "preset": "strech"})",
               R"(RectTransform.preset: unknown-preset: unknown layout preset "strech" (presets: stretch))"},
        Broken{"unknown operation", "graphs/card_maker.json", R"({ "call": "ResetAllComponent" })",
               R"({ "call": "ResetAllComponents" })",
               "graphs/card_maker.json: states.Selecting.actions[2]: call: unknown-operation: unknown "
               "operation "
               "'ResetAllComponents'"},
        Broken{
            "operation started as a routine", "graphs/card_maker.json", R"({ "call": "UpdateCard" })",
            R"({ "routine": "UpdateCard" })",
            "graphs/card_maker.json: states.Saving.actions[3]: routine: unknown-operation: 'UpdateCard' is "
            "an operation, not a routine"},
        Broken{"event the receiving machine never takes", "graphs/cardpack_opening.json",
               R"({ "send": "OpeningStarted", "to": ".." })", R"({ "send": "OpeningStart", "to": ".." })",
               "graphs/cardpack_opening.json: states.Ready.actions[0]: send: unknown-event: no state of "
               "graphs/cardpack_screen.json takes the event 'OpeningStart'"},
        Broken{
            "event sent to an object without a machine", "graphs/cardpack_opening.json",
            R"({ "send": "ResultShown", "to": ".." })", R"({ "send": "ResultShown", "to": "../Result" })",
            "graphs/cardpack_opening.json: states.Result.actions[2]: send: wiring: no FlowStateMachine on "},
        Broken{"button event no state takes", "templates/CardpackScreen.json", R"("argument": "BuyButton")",
               R"("argument": "BuyButon")",
               "/Canvas/CardpackScreen/Shop/Packs/Pack0/Buy: Button.onClick: unknown-event: no state of "
               "graphs/cardpack.json takes the event 'BuyButon'"}),
    testing::ByName());

// Faults in different files are all reported, each once although two scenes place the template.
TEST_F(ContentCheck, ReportsEveryFaultOnce) {
    Edit("graphs/card_maker.json", R"("Selection/Finish")", R"("Selection/Finsh")");
    Edit("graphs/main_menu.json", R"({ "call": "SettingMainCards" })", R"({ "call": "SetingMainCards" })");
    const test::Result r = Check();
    EXPECT_EQ(r.code, 3) << r.out;
    const std::string path = "no object at 'Selection/Finsh'";
    const size_t first = r.out.find(path);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(path, first + 1), std::string::npos) << "reported twice\n" << r.out;
    EXPECT_NE(r.out.find("unknown operation 'SetingMainCards'"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("has 2 problems"), std::string::npos) << r.out;
}

TEST_F(ContentCheck, ShippedContentIsValid) {
    const test::Result r = test::RunCardsmith("validate-content");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("is valid"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cs
