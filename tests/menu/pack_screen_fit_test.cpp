// The card-pack screen inside the main menu, at a short and a tall phone screen: every pack's
// Odds, Buy and Free button can be brought fully into view above the bottom bar and is what a
// finger hits at its centre and near each corner; on the short screen the pack list scrolls
// to the last pack by a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "catalogue/sprite_repository.h"
#include "collection/prepared_save.h"
#include "platform/core/game_object.h"
#include "platform/data/scene_files.h"
#include "platform/save/save_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_walk.h"
#include "scene_components.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

const std::string kShop = "/Canvas/CardpackScreen/Shop";

struct ScreenCase {
    std::string name;
    glm::vec2 pixels;
    bool scrolls;  // the three packs do not fit at once
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.pixels.x << " x " << c.pixels.y;
}

class PackScreenFit : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    std::unique_ptr<PreparedSaveCopy> save;

    void SetUp() override {
        RegisterMainMenuComponents();
        save = std::make_unique<PreparedSaveCopy>();
        engine.SetService(std::make_unique<SaveStore>(save->Path()));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        engine.Service<PointerInput>().SetScreenSize(GetParam().pixels);
        ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
        Step(kFrame, 3);
        std::string why;
        ASSERT_TRUE(TapObject(engine, "/Overlay/BottomBar/Button1", &why)) << why;
        Step(kFrame, 30);
    }
    UiRect Rect(const std::string& path) {
        GameObject* go = engine.FindObject(path);
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    static bool Inside(const UiRect& inner, const UiRect& outer) {
        return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
               inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
    }
    // Whether a finger at `p` presses the object at `path` (or something inside it).
    bool Hits(glm::vec2 p, const std::string& path) {
        Graphic* g = RaycastUi(engine, p);
        GameObject* target = engine.FindObject(path);
        for (GameObject* o = g ? &g->gameObject() : nullptr; o; o = o->parent())
            if (o == target) return true;
        return false;
    }
    // A finger's drag from `from` by `by` pixels, a few frames long, then time to settle.
    void Drag(glm::vec2 from, glm::vec2 by) {
        PointerInput& input = engine.Service<PointerInput>();
        input.Press(from);
        Step(kFrame, 1);
        for (int i = 1; i <= 10; ++i) {
            input.Move(from + by * (static_cast<float>(i) / 10.f));
            Step(kFrame, 1);
        }
        input.Release(from + by);
        Step(kFrame, 120);
    }
};

TEST_P(PackScreenFit, EveryButtonIsFullyInViewAndPressable) {
    const ScreenCase& c = GetParam();
    const UiRect view = Rect(kShop + "/PackView");
    const UiRect bar = Rect("/Overlay/BottomBar");
    EXPECT_LE(view.max().y, bar.min.y + 0.5f) << "the packs' view ends above the bottom bar";
    EXPECT_EQ(Inside(Rect(kShop + "/Packs/Pack2"), view), !c.scrolls) << "the last pack at first";
    for (int pack : {0, 1, 2}) {
        for (const char* button : {"Odds", "Buy", "Free"}) {
            const std::string path = kShop + "/Packs/Pack" + std::to_string(pack) + "/" + button;
            SCOPED_TRACE(path);
            UiRect r = Rect(path);
            ASSERT_GT(r.size.x, 0.f);
            // Out of view: the player drags the list towards it.
            for (int drags = 0; drags < 3 && !Inside(r, view); ++drags) {
                const float up = r.max().y > view.max().y ? -1.f : 1.f;
                Drag(view.center() - glm::vec2(0.f, up * view.size.y * 0.3f), {0.f, up * view.size.y * 0.6f});
                r = Rect(path);
            }
            EXPECT_TRUE(Inside(r, view)) << "fully in view";
            EXPECT_TRUE(Inside(r, {{0.f, 0.f}, c.pixels})) << "on the screen";
            const glm::vec2 in(4.f, -4.f);
            for (glm::vec2 p :
                 {r.center(), r.min - in * glm::vec2(-1.f, 1.f), r.max() + in * glm::vec2(-1.f, 1.f),
                  glm::vec2(r.min.x, r.max().y) + in, glm::vec2(r.max().x, r.min.y) - in})
                EXPECT_TRUE(Hits(p, path)) << "at " << p.x << ", " << p.y;
        }
    }
    if (c.scrolls) {
        EXPECT_TRUE(Inside(Rect(kShop + "/Packs/Pack2"), view)) << "scrolled to the last pack";
    }
}

// A window resized to this size after the start: the title bar, the bottom bar and the packs
// stay inside the 9:16 column the screen's backdrop draws.
TEST_P(PackScreenFit, AResizedWindowKeepsTheBarsInTheColumn) {
    engine.Service<PointerInput>().SetScreenSize({540.f, 960.f});
    Step(kFrame, 2);
    engine.Service<PointerInput>().SetScreenSize(GetParam().pixels);
    Step(kFrame, 2);
    const glm::vec2 screen = GetParam().pixels;
    const float width = std::min(screen.x, screen.y * 9.f / 16.f);
    const UiRect column{{(screen.x - width) * 0.5f, 0.f}, {width, screen.y}};
    for (const std::string& path : {std::string("/Overlay/TopBar"), std::string("/Overlay/BottomBar"),
                                    kShop + "/PackView", kShop + "/Packs/Pack0"}) {
        const UiRect r = Rect(path);
        EXPECT_GT(r.size.x, 0.f) << path;
        EXPECT_TRUE(Inside(r, column)) << path << " spans x " << r.min.x << " to " << r.max().x
                                       << ", the column " << column.min.x << " to " << column.max().x;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PackScreenFit,
                         ::testing::Values(ScreenCase{"short", {540.f, 960.f}, true},
                                           ScreenCase{"tall", {540.f, 1170.f}, false},
                                           ScreenCase{"wide_window", {900.f, 700.f}, true}),
                         ByName());

}  // namespace
}  // namespace cs::testing
