// Layout on change only: a pass lays out what was marked, and gives the rectangles a full pass
// would. Two copies of a random tree take the same changes; one is laid out whole every frame,
// the other as marked. The trees keep clear of shapes where one full pass differs from the next
// (a fitted or grouped object that stretches with the parent it resizes): there even two full
// passes disagree.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "ui/ui_fixture.h"

namespace cs::testing {
namespace {

// The kinds of change a round can make. Mixed has to stay last: ChangeBoth casts a number from 0
// up to the one before it to choose a real kind.
enum class Change {
    Size,
    AnchorsAndPivot,
    Position,
    Activation,
    AddChild,
    Destroy,
    Reorder,
    Reparent,
    MoveTransform,
    Mixed
};

// A kind of change with its seed. The seed fixes the tree and the whole sequence of changes, so a
// failing case can be run again as it was.
struct ChangeCase {
    const char* name;
    Change change;
    unsigned seed;
};

// Failure messages then show the case's name instead of its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Draws from one generator build the same tree (and the same changes) for both copies.
class Twin {
  public:
    explicit Twin(unsigned seed) : rng_(seed) {}
    // Each call advances the generator, so the order of calls is part of what a seed means: adding
    // or moving a draw changes every later tree and change.
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // True with probability p, since the draw is uniform from 0 to 1.
    bool Chance(float p) { return Uniform(0.f, 1.f) < p; }
    std::mt19937& rng() { return rng_; }

  private:
    std::mt19937 rng_;
};

// The drawn shape of one object, applied to each copy.
struct NodeSpec {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    int group = 0;  // 0 none, 1 column, 2 row, 3 grid
    // `cross` has two uses in Apply: a row or column then sizes its children across its direction,
    // and a fitter on the object leaves the width alone.
    bool fitter = false, cross = false;
    glm::vec4 padding;
    float spacing;
};

// Draws one shape. `allowGroup` false keeps the deepest objects free of groups; `inGroup` tells
// that the parent will arrange the object, which restricts its anchors.
NodeSpec Draw(Twin& t, bool allowGroup, bool inGroup) {
    NodeSpec s;
    s.group = allowGroup && t.Chance(0.5f) ? t.Int(1, 3) : 0;
    // A fitter takes its size from a group's content, so it comes only together with a group.
    s.fitter = s.group && t.Chance(0.5f);
    // Anchors at one point make the size independent of the parent's. Objects in a group or with a
    // fitter must have them, or they would stretch with a parent that they resize in turn. The
    // chance is drawn first, so it is used up whatever the other two conditions are.
    if (t.Chance(0.5f) || inGroup || s.fitter) {
        s.anchorMin = s.anchorMax = {t.Uniform(0, 1), t.Uniform(0, 1)};
    } else {
        // Drawing the minimum from the lower half and the maximum from the upper half keeps the
        // anchors from crossing.
        s.anchorMin = {t.Uniform(0, 0.5f), t.Uniform(0, 0.5f)};
        s.anchorMax = {t.Uniform(0.5f, 1), t.Uniform(0.5f, 1)};
    }
    s.pivot = {t.Uniform(0, 1), t.Uniform(0, 1)};
    s.position = {t.Uniform(-50, 50), t.Uniform(-50, 50)};
    s.size = {t.Uniform(10, 200), t.Uniform(10, 200)};
    s.cross = t.Chance(0.5f);
    s.padding = {t.Uniform(0, 10), t.Uniform(0, 10), t.Uniform(0, 10), t.Uniform(0, 10)};
    s.spacing = t.Uniform(0, 8);
    return s;
}

// Gives an object the drawn shape by writing the fields directly. It draws nothing itself, so
// calling it for both copies leaves the generator where it was.
void Apply(const NodeSpec& s, GameObject& go) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.anchoredPosition = s.position;
    rt.sizeDelta = s.size;
    go.AddComponent<Image>();
    LayoutGroup* g = nullptr;
    if (s.group == 1 || s.group == 2) {
        // The cast gives both branches one type, so that a single reference to the common base can
        // hold either group.
        LinearLayoutGroup& l = s.group == 1
                                   ? static_cast<LinearLayoutGroup&>(go.AddComponent<VerticalLayoutGroup>())
                                   : go.AddComponent<HorizontalLayoutGroup>();
        l.spacing = s.spacing;
        l.controlChildCrossSize = s.cross;
        g = &l;
    } else if (s.group == 3) {
        auto& grid = go.AddComponent<GridLayoutGroup>();
        // The cell size is the same for all grids; what varies is the spacing, the padding and the
        // width that decides the columns.
        grid.cellSize = {40, 30};
        grid.spacing = {s.spacing, s.spacing};
        g = &grid;
    }
    if (g) g->padding = s.padding;
    if (s.fitter) {
        auto& f = go.AddComponent<ContentSizeFitter>();
        // A flexible grid's columns follow its width: fitted by height alone.
        f.horizontalFit = s.cross || s.group == 3 ? FitMode::Unconstrained : FitMode::PreferredSize;
        f.verticalFit = FitMode::PreferredSize;
    }
}

class IncrementalLayout : public UiTest, public ::testing::WithParamInterface<ChangeCase> {
  protected:
    // Objects of the two copies, pairwise.
    std::vector<GameObject*> a, b;
    // The canvas of the copy that is laid out whole. The test marks it before each frame; the root
    // of copy A is left unmarked, so A depends on the marks its own changes make.
    RectTransform* rootB = nullptr;

    GameObject* MakeCanvas(const char* name) {
        GameObject* c = Make(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>();
        return c;
    }
    // Grows the same random subtree under both parents. The first level has four objects, so the
    // tree is not empty; deeper ones have 0 to 3 children, down to depth 3. One spec is drawn per
    // pair and applied twice, and both objects are appended together, so the same index names the
    // same object in both copies.
    void Grow(Twin& t, GameObject* pa, GameObject* pb, int depth) {
        const int n = depth == 0 ? 4 : t.Int(0, 3);
        for (int i = 0; i < n; ++i) {
            const NodeSpec s = Draw(t, depth < 3, Arranges(pa));
            // The two vectors have equal lengths here, so both objects get the same name and path.
            GameObject* ca = Make("N" + std::to_string(a.size()), pa);
            GameObject* cb = Make("N" + std::to_string(b.size()), pb);
            Apply(s, *ca);
            Apply(s, *cb);
            a.push_back(ca);
            b.push_back(cb);
            if (depth < 3) Grow(t, ca, cb, depth + 1);
        }
    }
    // Whether the object places its children itself. The argument must not be null, so callers
    // test for a parent first.
    static bool Arranges(GameObject* go) { return go->GetComponent<LayoutGroup>() != nullptr; }
    // Drops a destroyed subtree from both vectors. It walks backwards because erasing shifts the
    // entries behind, and those have been visited already. Membership is tested in copy A alone
    // and applied at the same index in B, which keeps the pairs matched.
    void Forget(GameObject* gone) {
        for (size_t i = a.size(); i-- > 0;)
            if (a[i]->IsChildOf(*gone)) {
                a.erase(a.begin() + long(i));
                b.erase(b.begin() + long(i));
            }
    }
    // One change of the kind, to the same object of both copies.
    void ChangeBoth(Twin& t, Change kind) {
        // Mixed is resolved to one real kind before anything else, so the choices below see the
        // kind that will happen.
        if (kind == Change::Mixed) kind = static_cast<Change>(t.Int(0, int(Change::Mixed) - 1));
        // The list must not be empty, or the range 0 to size - 1 would be invalid. `other` serves
        // as the new parent when reparenting.
        const size_t i = size_t(t.Int(0, int(a.size()) - 1));
        const size_t other = size_t(t.Int(0, int(a.size()) - 1));
        // Groups own their children's places: a tween-like move is for objects outside one.
        if (kind == Change::MoveTransform && a[i]->parent() && Arranges(a[i]->parent())) return;
        // Whether the object concerned ends up under a group, which decides its anchors: a new
        // child goes under a[i], a reparented one under a[other], and otherwise the present parent
        // counts.
        const bool intoGroup = kind == Change::AddChild   ? Arranges(a[i])
                               : kind == Change::Reparent ? Arranges(a[other])
                                                          : a[i]->parent() && Arranges(a[i]->parent());
        // The values are drawn once, before the loop over the copies. Drawn inside it, the two
        // copies would get different changes.
        const NodeSpec s = Draw(t, true, intoGroup);
        const int index = t.Int(0, 4);
        for (int copy = 0; copy < 2; ++copy) {
            std::vector<GameObject*>& nodes = copy == 0 ? a : b;
            GameObject* go = nodes[i];
            auto* rt = go->GetComponent<RectTransform>();
            switch (kind) {
                case Change::Size:
                    rt->SetSizeDelta(s.size);
                    break;
                case Change::AnchorsAndPivot:
                    // A fitted object keeps its point anchors, since stretched ones would bring in
                    // the shapes the trees avoid.
                    if (go->GetComponent<ContentSizeFitter>()) break;
                    rt->SetAnchors(s.anchorMin, s.anchorMax);
                    rt->SetPivot(s.pivot);
                    break;
                case Change::Position:
                    rt->SetAnchoredPosition(s.position);
                    break;
                case Change::Activation:
                    go->SetActive(!go->activeSelf());
                    break;
                case Change::AddChild: {
                    GameObject* c = Make("New", go);
                    Apply(s, *c);
                    // Both copies append, so the new pair shares an index and later changes can
                    // pick it. `go` is a pointer copied out of the vector and stays valid when the
                    // vector grows.
                    nodes.push_back(c);
                    break;
                }
                case Change::Destroy:
                    engine.Destroy(*go);
                    break;
                case Change::Reorder:
                    go->SetSiblingIndex(index);
                    break;
                case Change::Reparent:
                    // An object can't move under itself or its own descendant. The hierarchies
                    // match, so both copies skip or both move.
                    if (nodes[other]->IsChildOf(*go)) break;
                    if (intoGroup) rt->SetAnchors(s.anchorMin, s.anchorMax);  // a point: see Draw
                    go->SetParent(nodes[other], false);
                    break;
                case Change::MoveTransform:
                    // Moves the transform rather than the anchored position, so layout has to
                    // notice a change made outside the rectangle's own setters.
                    go->transform().SetLocalPosition(go->transform().localPosition() +
                                                     glm::vec3(s.position, 0.f));
                    break;
                case Change::Mixed:
                    break;
            }
        }
        // Done after the loop, because erasing earlier would leave nodes[i] naming another object
        // for the second copy.
        if (kind == Change::Destroy) Forget(a[i]);
    }
    // Compares the pairs object by object. `round` is for the messages; -1 stands for the first
    // layout, before any change.
    void ExpectSameRects(int round) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            // Objects marked for destruction or inactive are passed over, but the two copies must
            // first agree on which are active.
            if (a[i]->IsPendingDestroy()) continue;
            ASSERT_EQ(a[i]->activeInHierarchy(), b[i]->activeInHierarchy());
            if (!a[i]->activeInHierarchy()) continue;
            auto* ra = a[i]->GetComponent<RectTransform>();
            auto* rb = b[i]->GetComponent<RectTransform>();
            // All four corners are compared, within a hundredth of a pixel, so both position and
            // size are covered.
            const auto ca = ra->ScreenCorners(), cb = rb->ScreenCorners();
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(ca[k].x, cb[k].x, 1e-2f)
                    << "round " << round << ", " << a[i]->Path() << " corner " << k;
                EXPECT_NEAR(ca[k].y, cb[k].y, 1e-2f)
                    << "round " << round << ", " << a[i]->Path() << " corner " << k;
            }
            // Equal corners could still hide different anchored positions, which a later change
            // would build on.
            EXPECT_NEAR(glm::length(ra->anchoredPosition - rb->anchoredPosition), 0.f, 1e-2f) << a[i]->Path();
            // Stops at the first object that differs: those below it would mostly repeat the same
            // error.
            if (::testing::Test::HasFailure()) return;
        }
    }
};

TEST_P(IncrementalLayout, GivesTheRectanglesOfAFullPass) {
    // One generator serves the tree and then the changes.
    Twin t(GetParam().seed);
    GameObject* ca = MakeCanvas("A");
    GameObject* cb = MakeCanvas("B");
    rootB = cb->GetComponent<RectTransform>();
    Grow(t, ca, cb, 0);
    Step();
    // The copies must agree before any change, or later differences would say nothing about
    // marking.
    ExpectSameRects(-1);
    for (int round = 0; round < 40 && !HasFailure(); ++round) {
        const int changes = t.Int(1, 3);
        // More than one object must be left: a destroy can take a whole subtree, and ChangeBoth
        // needs something to pick from. One to three changes share a frame, so marks from several
        // of them have to combine.
        for (int c = 0; c < changes && a.size() > 1 && true; ++c) ChangeBoth(t, GetParam().change);
        rootB->MarkLayoutDirty();  // the whole copy, as every pass did before
        Step();
        ExpectSameRects(round);
    }
}

// One case per kind shows which change fails; the three mixed cases differ in their seeds alone
// and try kinds in combination.
INSTANTIATE_TEST_SUITE_P(
    Changes, IncrementalLayout,
    ::testing::Values(
        ChangeCase{"Size", Change::Size, 11}, ChangeCase{"AnchorsAndPivot", Change::AnchorsAndPivot, 12},
        ChangeCase{"Position", Change::Position, 13}, ChangeCase{"Activation", Change::Activation, 14},
        ChangeCase{"AddChild", Change::AddChild, 15}, ChangeCase{"Destroy", Change::Destroy, 16},
        ChangeCase{"Reorder", Change::Reorder, 17}, ChangeCase{"Reparent", Change::Reparent, 18},
        ChangeCase{"MoveTransform", Change::MoveTransform, 19}, ChangeCase{"Mixed", Change::Mixed, 20},
        ChangeCase{"MixedAgain", Change::Mixed, 21}, ChangeCase{"MixedOnceMore", Change::Mixed, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// A column of cells in a fitted list, two levels down.
const char* kList = R"(
  {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [600, 0], "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1]},
     {"type": "VerticalLayoutGroup", "spacing": 10, "controlChildCrossSize": true},
     {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
   "children": [
     {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]}, {"type": "Image"}]},
     {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]}, {"type": "Image"}],
      "children": [{"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
                      {"type": "HorizontalLayoutGroup"}, {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
                    "children": [{"name": "Leaf", "components": [{"type": "RectTransform", "sizeDelta": [30, 100]}, {"type": "Image"}]}]}]},
     {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]}, {"type": "Image"}]}]})";

// Works on one small fixed list, where the expected places can be computed by hand.
class LayoutOnChange : public UiTest {
  protected:
    void SetUp() override { Build(CanvasScene(kList)); }
    // The path is relative to the list, so "B/Inner" names an object two levels below it.
    UiRect Rect(const std::string& path) { return Get<RectTransform>("/Canvas/List/" + path)->ScreenRect(); }
};

TEST_F(LayoutOnChange, AChangeDeepInAListMovesTheSiblingsAfterIt) {
    const float cBefore = Rect("C").min.y;
    // B, in the middle of the column, grows by 50: C moves down and the fitted list grows.
    Get<RectTransform>("/Canvas/List/B")->SetSizeDelta({0, 150});
    Step();
    // B grows from 100 to 150, and the cell below it moves by the difference.
    EXPECT_NEAR(Rect("C").min.y, cBefore + 50, 1e-3f);
    // Three cells and two gaps of 10: 370 in all.
    EXPECT_NEAR(Get<RectTransform>("/Canvas/List")->rect().size.y, 100 + 150 + 100 + 20, 1e-3f);
    // Deeper: the leaf widens its fitted row.
    Get<RectTransform>("/Canvas/List/B/Inner/Leaf")->SetSizeDelta({70, 100});
    Step();
    // The row has no padding and one child, so its fitted width equals the leaf's. The new width
    // has to travel up from the leaf to the row.
    EXPECT_NEAR(Rect("B/Inner").size.x, 70, 1e-3f);
}

TEST_F(LayoutOnChange, AFrameWithNothingMarkedLaysOutNothing) {
    auto* b = Get<RectTransform>("/Canvas/List/B");
    const float cBefore = Rect("C").min.y;
    b->sizeDelta = {0, 300};  // written directly: not marked
    // Several frames, so that a layout put off to a later one would show as well.
    Step(kFrame, 3);
    EXPECT_FALSE(Get<RectTransform>("/Canvas")->layoutPending());
    EXPECT_NEAR(Rect("C").min.y, cBefore, 1e-3f) << "the list was laid out although nothing was marked";
    // The mark on B must reach the canvas, whose pending flag tells whether there is anything to
    // lay out.
    b->MarkLayoutDirty();
    EXPECT_TRUE(Get<RectTransform>("/Canvas")->layoutPending());
    Canvas::ForceUpdateCanvases(engine);  // positions wanted at once
    // The 300 written earlier takes effect now: B is 200 taller than before, and no frame has been
    // stepped since the mark.
    EXPECT_NEAR(Rect("C").min.y, cBefore + 200, 1e-3f);
}

TEST_F(LayoutOnChange, HierarchyChangesReachTheList) {
    const float cTop = Rect("C").min.y;
    GameObject* a = Find("/Canvas/List/A");
    a->SetActive(false);
    Step();
    // A's height of 100 goes together with one gap of 10.
    EXPECT_NEAR(Rect("C").min.y, cTop - 110, 1e-3f) << "deactivated";
    a->SetActive(true);
    a->SetAsLastSibling();
    Step();
    // The order is now B, C, A, so A takes the place that C had at first.
    EXPECT_NEAR(Rect("A").min.y, cTop, 1e-3f) << "reordered";
    GameObject* extra = Make("D", Find("/Canvas/List"));
    extra->AddComponent<RectTransform>().sizeDelta = {0, 40};
    Step();
    // D comes after A: 100 for A and 10 for the gap.
    EXPECT_NEAR(Rect("D").min.y, cTop + 110, 1e-3f) << "added";
    extra->SetParent(Find("/Canvas"), false);
    Step();
    // The list that lost a child must shrink again, to three cells and two gaps, although the
    // change happened by a move to another parent.
    EXPECT_NEAR(Get<RectTransform>("/Canvas/List")->rect().size.y, 100 * 3 + 20, 1e-3f) << "moved away";
}

TEST_F(LayoutOnChange, ANewScreenSizeLaysOutEverything) {
    input().SetScreenSize({540, 960});
    Step();
    // Half the screen width halves the scale, so a cell stretched over the list's 600 units covers
    // 300 pixels.
    EXPECT_NEAR(Rect("A").size.x, 300, 1e-3f);
}

}  // namespace
}  // namespace cs::testing
