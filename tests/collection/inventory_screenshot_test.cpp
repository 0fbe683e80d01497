// The inventory screen drawn for real (SDL's offscreen driver): the card tab and the effects tab
// with the prepared save. Pictures land in <build>/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/image_io.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_automation.h"
#include "screen_fixture.h"
#include "support/offscreen.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

class InventoryShots : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UsePreparedSave();
        ASSERT_TRUE(DrawOffscreen(engine, {540, 960}));
        engine.scenes().LoadScene("Inventory");
        Step(kFrame, 3);
    }

    Bitmap Shot(const std::string& name) { return CaptureAndKeep(engine, name); }
    // The screen rectangle (pixels, y down) of an object.
    UiRect Rect(const std::string& path) {
        Canvas::ForceUpdateCanvases(engine);
        GameObject* go = engine.FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    // Mean colour of a rectangle of the picture.
    static glm::vec4 Mean(const Bitmap& img, UiRect r) {
        glm::dvec4 sum(0);
        int n = 0;
        for (int y = std::max(0, int(r.min.y)); y < std::min(img.height, int(r.max().y)); ++y)
            for (int x = std::max(0, int(r.min.x)); x < std::min(img.width, int(r.max().x)); ++x, ++n)
                sum += glm::dvec4(img.At(x, y));
        return n ? glm::vec4(sum / double(n)) : glm::vec4(0);
    }
    // How many distinct coarse colours a rectangle holds: a drawn picture has many, a flat fill few.
    static int Colours(const Bitmap& img, UiRect r) {
        return DistinctColours(img, {r.min.x, r.min.y, r.size.x, r.size.y});
    }
    static float Luma(glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
};

TEST_F(InventoryShots, CardTabShowsReadableCards) {
    const Bitmap img = Shot("inventory_cards.png");
    ASSERT_EQ(img.width, 540);
    const std::string card = "/Canvas/Lists/List5/Scroll/Viewport/Content/Card 0";
    const UiRect cell = Rect(card);
    EXPECT_NEAR(cell.size.x, 250, 2);  // two cards a row on a phone screen
    // The name plate is light with dark lettering; the illustration window holds a drawn picture.
    const UiRect plate = Rect(card + "/Texts/Name");
    EXPECT_GT(Luma(Mean(img, plate)), 150.f);
    EXPECT_GT(Colours(img, plate), 2);  // lettering on the plate
    EXPECT_GT(Colours(img, Rect(card + "/Illustration")), 12);
    // Skill lines: light box, an icon and text.
    EXPECT_GT(Luma(Mean(img, Rect(card + "/Texts/Skill1/Name"))), 140.f);
    EXPECT_GT(Colours(img, Rect(card + "/Texts/Skill1/Icon")), 4);
    // The selected tab is the golden one over the card tab's button.
    const glm::vec4 selected = Mean(img, Rect("/Canvas/Tabs/Tab5"));
    const glm::vec4 other = Mean(img, Rect("/Canvas/Tabs/Tab0"));
    EXPECT_GT(selected.r - selected.b, 60.f);
    EXPECT_LT(other.r - other.b, 40.f);
}

TEST_F(InventoryShots, EffectsTabShowsTheBaseCardUnderEachEffect) {
    std::string why;
    ASSERT_TRUE(TapObject(engine, "/Canvas/Tabs/Tab1", &why)) << why;
    Step(kFrame, 20);
    const Bitmap img = Shot("inventory_effects.png");
    const std::string list = "/Canvas/Lists/List1/Scroll/Viewport/Content/";
    // Effect 0 is plain, 8 a rainbow ramp, 1 a warm glow: the same base card looks different under each.
    const glm::vec4 plain = Mean(img, Rect(list + "Cell 0/Picture"));
    const glm::vec4 rainbow = Mean(img, Rect(list + "Cell 8/Picture"));
    EXPECT_GT(Colours(img, Rect(list + "Cell 0/Picture")), 4);
    EXPECT_GT(glm::length(glm::vec3(plain) - glm::vec3(rainbow)), 12.f);
    // Counts are drawn on their badges.
    EXPECT_GT(Colours(img, Rect(list + "Cell 0/Badge")), 3);
}

TEST_F(InventoryShots, EveryPartTabDrawsItsCells) {
    // The first cell of each part tab (ids sorted; extra items in the save's order).
    const std::vector<std::pair<int, std::string>> tabs = {
        {0, "Cell 1/Picture"}, {2, "Cell 0/Background"}, {3, "Cell 1/Frame"}, {4, "Cell 4/Picture"}};
    for (const auto& [tab, cell] : tabs) {
        std::string why;
        ASSERT_TRUE(TapObject(engine, "/Canvas/Tabs/Tab" + std::to_string(tab), &why)) << why;
        Step(kFrame, 3);
        const Bitmap img = Shot("inventory_tab" + std::to_string(tab) + ".png");
        const std::string path =
            "/Canvas/Lists/List" + std::to_string(tab) + "/Scroll/Viewport/Content/" + cell;
        EXPECT_GT(Colours(img, Rect(path)), 3) << path;
    }
}

TEST_F(InventoryShots, ViewerShowsTheTappedCardLarge) {
    std::string why;
    ASSERT_TRUE(TapObject(engine, "/Canvas/Lists/List5/Scroll/Viewport/Content/Card 1", &why)) << why;
    Step(kFrame, 3);
    const Bitmap img = Shot("inventory_viewer.png");
    const UiRect big = Rect("/Canvas/CardViewer/Card");
    EXPECT_GT(big.size.x, 380);
    EXPECT_GT(Colours(img, Rect("/Canvas/CardViewer/Card/Illustration")), 12);
    EXPECT_GT(Luma(Mean(img, Rect("/Canvas/CardViewer/Card/Texts/Name"))), 150.f);
}

// A line the card has no skill for keeps the template's empty look: no icon box, no text.
TEST_F(InventoryShots, LinesWithoutASkillShowNothing) {
    engine.FindObject("/Canvas/Lists/List5/Scroll")
        ->GetComponent<ScrollView>()
        ->SetVerticalNormalizedPosition(0.f);
    Step(kFrame, 3);
    const Bitmap img = Shot("inventory_cards_end.png");
    const std::string content = "/Canvas/Lists/List5/Scroll/Viewport/Content/";
    // Thorn Treant has one skill; Pebble Pup none.
    for (const std::string line : {"Card 4/Texts/Skill2", "Card 7/Texts/Skill1", "Card 7/Texts/Skill2"}) {
        const glm::vec4 icon = Mean(img, Rect(content + line + "/Icon"));
        const glm::vec4 beside = Mean(img, Rect(content + line + "/Name"));
        EXPECT_LT(glm::length(glm::vec3(icon - beside)), 6.f)
            << line << ": the icon stands out from its line";
        EXPECT_LE(Colours(img, Rect(content + line + "/Icon")), 2) << line;
    }
}

}  // namespace
}  // namespace cs::testing
