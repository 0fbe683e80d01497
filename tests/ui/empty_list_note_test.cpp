// A list's note stands where its cells would be only while no cell is shown and staying.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/data/template.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

// A list holder with `cells` cells (each shown unless listed as hidden) and its note beside it.
std::string ListScene(const std::string& cells) {
    // The note starts inactive, so a test that finds it shown after the build knows the component
    // turned it on. It sits beside the content, not in it, and so can't be taken for a cell.
    return CanvasScene(R"({"name": "Scroll", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Content", "components": [{"type": "RectTransform"},
                                           {"type": "EmptyListNote", "note": "/Canvas/Scroll/Empty"}],
         "children": [)" +
                       cells + R"(]},
        {"name": "Empty", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Nothing yet"}]}
    ]})");
}

// The JSON of one cell; `shown` becomes its own active flag.
std::string CellJson(const std::string& name, bool shown = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (shown ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}]})";
}

// Looks objects up by path on each call, so the tests hold no pointers to cells they destroy.
class EmptyListNoteTest : public UiTest {
  protected:
    // Reads the note's own flag, which tells what the component decided even while a parent is
    // inactive.
    bool NoteShown() { return Find("/Canvas/Scroll/Empty")->activeSelf(); }
    GameObject* Content() { return Find("/Canvas/Scroll/Content"); }
};

TEST_F(EmptyListNoteTest, ShownOverAnEmptyListAndHiddenOverCells) {
    Build(ListScene(""));
    EXPECT_TRUE(NoteShown());

    // The new object has no components at all: being an active child is enough to count as a cell.
    engine.CreateObject("Cell 1", Content());
    Step();
    EXPECT_FALSE(NoteShown()) << "a cell made during a frame hides the note before that frame is drawn";
}

TEST_F(EmptyListNoteTest, HiddenCellsAreNoCells) {
    Build(ListScene(CellJson("A", false) + "," + CellJson("B", false)));
    EXPECT_TRUE(NoteShown());
    // One shown cell among hidden ones is enough to put the note away.
    Find("/Canvas/Scroll/Content/B")->SetActive(true);
    Step();
    EXPECT_FALSE(NoteShown());
}

TEST_F(EmptyListNoteTest, ComesBackWhenTheLastCellIsDestroyedAndNotWhenTheListIsRebuilt) {
    Build(ListScene(CellJson("A") + "," + CellJson("B")));
    ASSERT_FALSE(NoteShown());

    // A rebuild destroys the old cells and makes new ones in the same frame: the note never shows.
    engine.Destroy(*Find("/Canvas/Scroll/Content/A"));
    // Both old cells are on their way out but the new one stays, so the list doesn't count as
    // empty.
    engine.Destroy(*Find("/Canvas/Scroll/Content/B"));
    engine.CreateObject("C", Content());
    Step();
    EXPECT_FALSE(NoteShown());

    engine.Destroy(*Find("/Canvas/Scroll/Content/C"));
    Step();
    EXPECT_TRUE(NoteShown()) << "the last cell, destroyed this frame, already counts as gone";
}

TEST_F(EmptyListNoteTest, AListShownAgainIsJudgedAtOnce) {
    Build(ListScene(CellJson("A")));
    GameObject* scroll = Find("/Canvas/Scroll");
    // With the whole list inactive its last cell goes away, and the note's flag is left over from
    // when there was one.
    scroll->SetActive(false);
    engine.Destroy(*Find("/Canvas/Scroll/Content/A"));
    Step();
    // No Step follows before the check, so the answer has to come from the activation itself.
    scroll->SetActive(true);
    EXPECT_TRUE(NoteShown()) << "judged on enable, before any frame draws the stale note";
}

TEST_F(EmptyListNoteTest, ANoteIsRequired) {
    // A component without its note makes the whole build fail, and the report has to say what is
    // missing.
    LoadReport report;
    EXPECT_FALSE(BuildSceneFromText(
        engine,
        CanvasScene(
            R"({"name": "Content", "components": [{"type": "RectTransform"}, {"type": "EmptyListNote"}]})"),
        "test.json", report));
    EXPECT_NE(report.ToString().find("an empty-list note needs its \"note\""), std::string::npos)
        << report.ToString();
}

}  // namespace
}  // namespace cs::testing
