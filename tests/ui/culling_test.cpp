// Masks cull: a cell scrolled out of its list's viewport is neither drawn nor hit, and scrolled
// back in it is both, however the list places its cells.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/render/canvas_pass.h"
#include "platform/render/headless_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_walk.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

// How the cells get their places: by a layout group, by fixed anchored positions, or by a group in
// a list nested inside another list.
enum class Placement { Column, Grid, ByHand, InnerList };

// One way of placing cells and the cell to test. The cell must start below the viewport, which the
// first test asserts, and its index must be under kCells.
struct CullCase {
    const char* name;
    Placement placement;
    int cell;  // the cell scrolled into view
};

// Lets the test framework print the case by name in failure messages instead of as raw bytes.
void PrintTo(const CullCase& c, std::ostream* os) {
    *os << c.name;
}

// Enough cells to reach far past a 300 pixel viewport: a single column of them is 6000 tall.
constexpr int kCells = 60;

// A 300 x 300 viewport in the middle of the screen (x 390..690, y 810..1110) over cells of
// 100 x 100 pixels.
class Culling : public UiTest, public ::testing::WithParamInterface<CullCase> {
  protected:
    // The content of the list made last. With an inner list this is the inner content, so the
    // cells and the scroll helpers work on that one while the outer list stays put.
    GameObject* content = nullptr;
    // Names of the tapped cells in order. A test that taps repeatedly clears it in between, so
    // that an old click can't satisfy or spoil a later check.
    std::vector<std::string> clicks;

    // Builds the outer list first, because the holder of an inner list goes into the content that
    // List has just stored.
    void SetUp() override {
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        List(canvas, "Scroll", {300, 300});
        if (GetParam().placement == Placement::InnerList) {
            // A wide inner list inside the outer one: only what both viewports show is visible.
            GameObject* holder = Make("Holder", content);
            holder->AddComponent<RectTransform>().sizeDelta = {300, 3000};
            // The inner viewport is 200 shorter than this holder and centred in it, so it starts
            // 100 below the outer one's top: 810 + 100 = 910.
            List(holder, "Inner", {300, 2800});
        }
        for (int i = 0; i < kCells; ++i) {
            GameObject* cell = Make("Cell " + std::to_string(i), content);
            auto& rt = cell->AddComponent<RectTransform>();
            rt.sizeDelta = {100, 100};
            if (GetParam().placement == Placement::ByHand) {
                // Anchored to the content's top centre, cell i has its centre 50 + 100 * i below
                // the top. Cell 40 is thus centred 4050 down.
                rt.anchorMin = rt.anchorMax = {0.5f, 1.f};
                rt.anchoredPosition = {0.f, -50.f - 100.f * float(i)};
            }
            // A picture name of its own for each cell lets Drawn tell one cell's quad from
            // another's.
            cell->AddComponent<Image>().picture = "cell" + std::to_string(i);
            cell->AddComponent<Button>().onClick.AddListener(
                [this, i] { clicks.push_back("Cell " + std::to_string(i)); });
        }
        // Runs a frame so that the rectangles are laid out before a test reads them.
        Step();
    }
    // A masking scroll view of `size` under `parent`, its content the new `content`.
    GameObject* List(GameObject* parent, const std::string& name, glm::vec2 size) {
        GameObject* scroll = Make(name, parent);
        scroll->AddComponent<RectTransform>().sizeDelta = size;
        auto& view = scroll->AddComponent<ScrollView>();
        content = Make("Content", scroll);
        auto& rt = content->AddComponent<RectTransform>();
        // The content stretches across the viewport and hangs from its top edge. With the pivot at
        // the top too, an anchored y of 0 is the home position, and a larger y scrolls later cells
        // up into view.
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        // Hand-placed cells have no group or fitter to size the content, so it gets the height of
        // all the cells in one column here.
        rt.sizeDelta = {0, 100.f * kCells};
        view.content = &rt;
        switch (GetParam().placement) {
            case Placement::Column:
            case Placement::InnerList: {
                auto& g = content->AddComponent<VerticalLayoutGroup>();
                g.childAlignment = ChildAlignment::UpperCenter;
                content->AddComponent<ContentSizeFitter>();
                break;
            }
            case Placement::Grid: {
                auto& g = content->AddComponent<GridLayoutGroup>();
                g.constraint = GridConstraint::FixedColumnCount;
                // Cell 41 lands in row 13, last column (41 / 3 = 13, 41 % 3 = 2), which covers a
                // cell away from the centre line.
                g.constraintCount = 3;
                content->AddComponent<ContentSizeFitter>();
                break;
            }
            case Placement::ByHand:
                break;
        }
        return scroll;
    }
    std::string CellName() const { return "Cell " + std::to_string(GetParam().cell); }
    RectTransform& Cell() { return *content->Find(CellName())->GetComponent<RectTransform>(); }
    // Whether the canvas pass draws the cell's picture.
    bool Drawn() {
        // Builds the draw list afresh on each call, so the answer reflects the scroll position of
        // the moment. Commands other than quads are passed over.
        HeadlessRenderer renderer({1080, 1920});
        DrawList list;
        AppendCanvasPass(engine, renderer, {1080, 1920}, list);
        const std::string picture = "cell" + std::to_string(GetParam().cell);
        return std::any_of(list.commands.begin(), list.commands.end(), [&](const DrawCommand& c) {
            const auto* q = std::get_if<QuadCmd>(&c);
            return q && q->picture == picture;
        });
    }
    // Asks the same one step earlier, of the items gathered for drawing, and matches by the
    // identity of the rectangle rather than by picture.
    bool Collected() {
        auto items = CollectUiDrawItems(engine);
        return std::any_of(items.begin(), items.end(),
                           [&](const UiDrawItem& i) { return i.rect == &Cell(); });
    }
    // Scrolls the content so that the cell spans y 960..1060 (inside the inner list's viewport
    // too, which starts at y 910).
    void ScrollToCell() {
        // The offset below is computed from the cell's screen rectangle, so pending layout has to
        // be settled first.
        Canvas::ForceUpdateCanvases(engine);
        auto* rt = content->GetComponent<RectTransform>();
        // Screen y runs down and anchored y runs up, so adding the distance lifts the content by
        // it. Cell 40 of the plain column starts at 810 + 4000 = 4810, and adding 3850 brings its
        // top to 960.
        rt->SetAnchoredPosition(rt->anchoredPosition + glm::vec2(0.f, Cell().ScreenRect().min.y - 960.f));
        Step();
    }
    void ScrollHome() {
        auto* rt = content->GetComponent<RectTransform>();
        rt->SetAnchoredPosition({rt->anchoredPosition.x, 0.f});
        Step();
    }
};

TEST_P(Culling, ACellOutOfViewIsNeitherDrawnNorHit) {
    const glm::vec2 where = Cell().ScreenRect().center();
    ASSERT_GT(where.y, 1110.f) << "the cell starts below the viewport";
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Collected());
    Graphic* hit = input().Raycast(where);
    // Hitting nothing, or something else, is fine here; hitting this cell is not.
    EXPECT_TRUE(!hit || &hit->gameObject() != &Cell().gameObject());
    Tap(where);
    EXPECT_THAT(clicks, ::testing::Not(::testing::Contains(CellName())));
}

TEST_P(Culling, ScrolledIntoViewItIsDrawnAndTappedThenCulledAgain) {
    ScrollToCell();
    const glm::vec2 where = Cell().ScreenRect().center();
    // The centre of a cell that spans 960 to 1060; a miss here means the scroll failed, not the
    // culling.
    ASSERT_NEAR(where.y, 1010.f, 1e-3f);
    EXPECT_TRUE(Drawn());
    Tap(where);
    EXPECT_THAT(clicks, ::testing::ElementsAre(CellName()));
    ScrollHome();
    EXPECT_FALSE(Drawn());
    // Drops the click made while the cell was in view, which would otherwise fail the last check.
    clicks.clear();
    Tap(Cell().ScreenRect().center());
    EXPECT_THAT(clicks, ::testing::Not(::testing::Contains(CellName())));
}

TEST_P(Culling, ACellHalfInTheViewportIsDrawnAndHitInItsVisibleHalf) {
    ScrollToCell();
    auto* rt = content->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(rt->anchoredPosition + glm::vec2(0.f, -100.f));  // cell spans y 1060..1160
    Step();
    const UiRect r = Cell().ScreenRect();
    ASSERT_NEAR(r.min.y, 1060.f, 1e-3f);
    EXPECT_TRUE(Drawn());
    // The viewport ends at y 1110. The first tap, at 1080, is on the visible part; the second, at
    // 1140, is still inside the cell's rectangle but below the edge, so it must click nothing.
    Tap({r.center().x, 1080.f});
    EXPECT_THAT(clicks, ::testing::ElementsAre(CellName()));
    clicks.clear();
    Tap({r.center().x, 1140.f});
    EXPECT_TRUE(clicks.empty());
}

// What a move tween does: the cell leaves the place its list gave it, into the viewport.
TEST_P(Culling, ACellMovedIntoViewByItsTransformIsDrawnAndHit) {
    Transform& t = Cell().transform();
    // The screen distance from the cell's centre to the viewport's centre, which lies inside the
    // inner list's viewport as well.
    const glm::vec2 offBy = glm::vec2(540.f, 1010.f) - Cell().ScreenRect().center();
    t.SetPosition(t.position() + glm::vec3(offBy.x, -offBy.y, 0.f));  // world y is up
    Step();
    EXPECT_TRUE(Drawn());
    Graphic* hit = input().Raycast({540.f, 1010.f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().name(), CellName());
}

// The case name doubles as the test name's suffix, so names must be unique and made of characters
// allowed there.
INSTANTIATE_TEST_SUITE_P(Lists, Culling,
                         ::testing::Values(CullCase{"Column", Placement::Column, 40},
                                           CullCase{"Grid", Placement::Grid, 41},
                                           CullCase{"ByHand", Placement::ByHand, 40},
                                           CullCase{"InnerList", Placement::InnerList, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::testing
