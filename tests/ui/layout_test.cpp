// Layout groups place list cells; the content size fitter sizes lists to their cells.
#include <gmock/gmock.h>

#include "platform/data/template.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

// The name carries the index because ExpectCells looks the children up as C0, C1 and so on, in the
// order of its list.
std::string Child(int i, float w, float h) {
    return R"({"name": "C)" + std::to_string(i) +
           R"(", "components": [{"type": "RectTransform", "sizeDelta": [)" + std::to_string(w) + "," +
           std::to_string(h) + R"(]}, {"type": "Image"}]})";
}

// A 600 x 800 group centred on the screen: its top-left corner is at (240, 560) in pixels.
std::string Group(const std::string& group, const std::string& children) {
    // The group's JSON is put in after the RectTransform inside the components array, so it must
    // be a whole object without a trailing comma. The children come as a comma-separated list.
    return CanvasScene(
        R"({"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [600, 800]}, )" + group +
        R"(], "children": [)" + children + "]}");
}

struct Cell {
    float x, y, w, h;  // screen pixels, y down
};

class LayoutTest : public UiTest {
  protected:
    // A missing cell ends only this helper, not the test that called it. Children beyond the given
    // list are not checked.
    void ExpectCells(const std::vector<Cell>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            auto* rt = Get<RectTransform>("/Canvas/List/C" + std::to_string(i));
            ASSERT_NE(rt, nullptr);
            const UiRect r = rt->ScreenRect();
            EXPECT_NEAR(r.min.x, cells[i].x, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.min.y, cells[i].y, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.size.x, cells[i].w, 0.01f) << "cell " << i;
            EXPECT_NEAR(r.size.y, cells[i].h, 0.01f) << "cell " << i;
        }
    }
    // Three different widths and heights, so that a wrong order, offset or alignment cannot give
    // the right numbers by chance.
    std::string three = Child(0, 100, 50) + "," + Child(1, 200, 60) + "," + Child(2, 150, 40);
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    Build(Group(R"({"type": "VerticalLayoutGroup", "padding": [10, 10, 20, 20], "spacing": 5})", three));
    // The padding reads left, right, top, bottom: x is 240 + 10 and y starts at 560 + 20 = 580.
    // Each next y adds the height before it and the spacing: 580 + 50 + 5 = 635, then 635 + 60 + 5
    // = 700.
    ExpectCells({{250, 580, 100, 50}, {250, 635, 200, 60}, {250, 700, 150, 40}});
}

// The block's corner lands at 240 + 200 = 440 and 560 + 320 = 880. The first cell is 100 wide in a
// block of 200, so it moves in by 50 to x 490.
TEST_F(LayoutTest, VerticalGroupCentresTheBlockWhenAligned) {
    Build(Group(R"({"type": "VerticalLayoutGroup", "padding": [10, 10, 20, 20], "spacing": 5,
                    "childAlignment": "MiddleCenter"})",
                three));
    // Block 200 x 160 inside the padded 580 x 760: offset (200, 320); narrower cells centred in it.
    ExpectCells({{490, 880, 100, 50}, {440, 935, 200, 60}, {465, 1000, 150, 40}});
}

TEST_F(LayoutTest, HorizontalGroupRowsChildrenAndStretchesThemAcross) {
    Build(Group(R"({"type": "HorizontalLayoutGroup", "padding": [10, 10, 20, 20], "spacing": 5,
                    "controlChildCrossSize": true})",
                three));
    // Widths stay the children's own, so x runs 250, 250 + 100 + 5 = 355, 355 + 200 + 5 = 560. The
    // height is stretched to 800 - 20 - 20 = 760.
    ExpectCells({{250, 580, 100, 760}, {355, 580, 200, 760}, {560, 580, 150, 760}});
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnCount) {
    std::string kids;
    for (int i = 0; i < 7; ++i) {
        if (i) kids += ",";
        kids += Child(i, 10, 10);
    }
    Build(Group(
        R"({"type": "GridLayoutGroup", "padding": [10, 10, 20, 20], "cellSize": [100, 80], "spacing": [10, 5],
                    "constraint": "FixedColumnCount", "constraintCount": 3})",
        kids));
    std::vector<Cell> cells;
    // A column is 100 + 10 wide and a row 80 + 5 high, so cell 4 sits in column 1, row 1 at (360,
    // 665). The children's own 10 x 10 gives way to cellSize.
    for (int i = 0; i < 7; ++i)
        cells.push_back({250.f + float(i % 3) * 110.f, 580.f + float(i / 3) * 85.f, 100, 80});
    ExpectCells(cells);
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
    std::string kids;
    for (int i = 0; i < 7; ++i) {
        if (i) kids += ",";
        kids += Child(i, 10, 10);
    }
    Build(Group(
        R"({"type": "GridLayoutGroup", "padding": [10, 10, 20, 20], "cellSize": [100, 80], "spacing": [10, 5]})",
        kids));
    // 580 units across hold five 100-unit cells with 10-unit gaps.
    auto* grid = Get<GridLayoutGroup>("/Canvas/List");
    // Five columns need 5 * 100 + 4 * 10 = 540 of the 580 units, six would need 650. Seven cells
    // therefore take two rows.
    EXPECT_EQ(grid->GridShape(7), glm::ivec2(5, 2));
    ExpectCells({{250, 580, 100, 80},
                 {360, 580, 100, 80},
                 {470, 580, 100, 80},
                 {580, 580, 100, 80},
                 {690, 580, 100, 80},
                 {250, 665, 100, 80},
                 {360, 665, 100, 80}});
}

TEST_F(LayoutTest, InactiveChildrenTakeNoPlace) {
    Build(Group(R"({"type": "VerticalLayoutGroup", "spacing": 5})", three));
    Find("/Canvas/List/C1")->SetActive(false);
    Step();
    // C2 moves up into the second place, after C0's 50 and one spacing of 5. Had C1 kept its
    // place, C2 would start another 65 lower.
    EXPECT_NEAR(Get<RectTransform>("/Canvas/List/C2")->ScreenRect().min.y, 560 + 55, 0.01f);
}

TEST_F(LayoutTest, FitterGrowsTheListAsCellsAreAddedFromATemplate) {
    Build(CanvasScene(R"({"name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "VerticalLayoutGroup", "padding": [0, 0, 20, 20], "spacing": 10, "controlChildCrossSize": true},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]})"));
    auto* content = Get<RectTransform>("/Canvas/Content");
    // An empty list is just its top and bottom padding, with no spacing counted.
    EXPECT_NEAR(content->size().y, 40.f, 0.01f);
    LoadReport report;
    auto cell = engine.Service<TemplateLibrary>().Get("ui_test_cell", report);
    ASSERT_TRUE(cell) << report.ToString();
    for (int i = 0; i < 3; ++i) ASSERT_NE(Instantiate(*cell, Find("/Canvas/Content")), nullptr);
    Step();
    // Padding, three cells of 120 and two gaps between them make 420; there is no gap after the
    // last cell.
    EXPECT_NEAR(content->size().y, 20 + 3 * 120 + 2 * 10 + 20, 0.01f);
    // Cells span the list's width and follow each other down from its top.
    GameObject* list = Find("/Canvas/Content");
    for (size_t i = 0; i < 3; ++i) {
        const UiRect r = list->child(i)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.size.x, 1080.f, 0.01f);
        // The list hangs from the top of the screen, so the first cell starts at the padding of 20
        // and each next one 120 + 10 lower.
        EXPECT_NEAR(r.min.y, 20.f + float(i) * 130.f, 0.01f);
    }
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    input().SetScreenSize({540, 960});
    Build(CanvasScene(
        R"({"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
        "pivot": [0, 1], "anchoredPosition": [100, -200], "sizeDelta": [300, 400]}, {"type": "Image"}]})"));
    auto* canvas = Get<Canvas>("/Canvas");
    // Both axes agree here: 540 / 1080 and 960 / 1920 are each 0.5.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_NEAR(canvas->canvasSize().x, 1080.f, 1e-3f);
    const UiRect r = Get<RectTransform>("/Canvas/Box")->ScreenRect();
    // Anchor and pivot are both the top-left corner, and anchored y points up, so (100, -200) lies
    // 100 units right and 200 down. At half scale that is 50 and 100 pixels.
    EXPECT_NEAR(r.min.x, 50.f, 1e-3f);
    EXPECT_NEAR(r.min.y, 100.f, 1e-3f);
    EXPECT_NEAR(r.size.x, 150.f, 1e-3f);
    EXPECT_NEAR(r.size.y, 200.f, 1e-3f);
    // A wider screen matched half way between width and height.
    input().SetScreenSize({1080, 960});
    // Width alone would give 1 and height alone 0.5. The match is their geometric mean, about
    // 0.707, not the plain average 0.75.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.0f * 0.5f), 1e-5f);
}

TEST_F(LayoutTest, AnExpandingCanvasKeepsTheWholeReferenceOnAnyScreen) {
    input().SetScreenSize({540, 960});
    Build(CanvasScene(R"({"name": "Box", "components": [{"type": "RectTransform"}]})"));
    auto* canvas = Get<Canvas>("/Canvas");
    canvas->expand = true;
    struct Case {
        glm::vec2 screen;
        glm::vec2 units;  // the canvas in its own units: a column on a wider screen
    };
    // On the tall screen the width sets the scale, 0.5, and the canvas grows to 1170 / 0.5 = 2340
    // units. On the two wider ones it stays 1080 x 1920 rather than spreading sideways: 800 / 0.5
    // would have been 1600 units.
    for (const Case& c : {Case{{540, 960}, {1080, 1920}}, Case{{540, 1170}, {1080, 2340}},
                          Case{{800, 960}, {1080, 1920}}, Case{{1080, 1000}, {1080, 1920}}}) {
        input().SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->canvasSize().x, c.units.x, 0.01f) << c.screen.x << " x " << c.screen.y;
        EXPECT_NEAR(canvas->canvasSize().y, c.units.y, 0.01f) << c.screen.x << " x " << c.screen.y;
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Build(CanvasScene(
        R"({"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]})"));
    auto* rt = Get<RectTransform>("/Canvas/Box");
    // Only the transform is written. The next frame has to carry the change back into
    // anchoredPosition, not put the box back where anchoredPosition still says it is.
    rt->transform().SetPosition(rt->transform().position() + glm::vec3(30, 40, 0));  // what a move tween does
    Step();
    EXPECT_NEAR(rt->anchoredPosition.x, 30.f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 40.f, 1e-3f);
    // The left edge starts at the centre, 540, less half the width of 100.
    EXPECT_NEAR(rt->ScreenRect().min.x, 540 - 50 + 30, 1e-3f);
}

}  // namespace
}  // namespace cs::testing
