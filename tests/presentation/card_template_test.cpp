// The world card template from the content folder: wiring, texts, and how it looks on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/render/camera.h"
#include "platform/render/image_io.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/ui_components.h"
#include "presentation/card.h"
#include "presentation/card_text.h"
#include "presentation/image_effect.h"
#include "presentation/presentation_components.h"
#include "support/harness.h"
#include "support/offscreen.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

// Instantiates the shipped "Card" template, draws one fixed CardData into it and checks the result
// twice: as values in the wired components, and as pixels of a captured frame. SetUp registers the
// component types and installs the catalogue and content folder before it looks the template up by
// name. Each test then sets cardData and calls UpdateCard itself. A fatal failure in SetUp makes
// GoogleTest skip the test body, so the tests use card without checking it again.
class CardTemplate : public EngineTest {
  protected:
    Card* card = nullptr;

    void SetUp() override {
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        GameObject* go = Instantiate(engine.assets().Find<Template>("Card"), nullptr);
        ASSERT_NE(go, nullptr);
        card = go->GetComponent<Card>();
        ASSERT_NE(card, nullptr);
    }
    // The ids refer to the shipped catalogue, so the expected texts are tied to its content: skill
    // 12 must be named "Ember Bite", skill 14 must have power 85 and frame 7 must use dragon.svg.
    static CardData Fox() {
        CardData d;
        d.image = 5;
        d.imageMat = 1;
        d.background = 1;
        d.frame = 7;
        d.cardName = "Blaze Fox";
        d.skills = std::vector<int>{12, 14};
        return d;
    }
};

TEST_F(CardTemplate, EveryLayerIsWiredAndDrawnFromTheCard) {
    // Fatal checks come first because the lines below dereference these links; a missing one then
    // ends the test instead of crashing the run.
    ASSERT_TRUE(card->cardBackgroundMat && card->cardImageMat && card->frameSprite && card->cardTexts);
    CardText* texts = card->Texts();
    ASSERT_NE(texts, nullptr);
    ASSERT_TRUE(texts->SkillName_2 && texts->SkillIcon_2 && texts->SkillPower_2);
    card->cardData = Fox();
    card->UpdateCard();
    EXPECT_EQ(texts->CardName->text, "Blaze Fox");
    EXPECT_EQ(texts->SkillName_1->text, "Ember Bite");
    EXPECT_EQ(texts->SkillPower_2->text, "85");
    EXPECT_EQ(texts->SkillIcon_1->picture, "emoji:🔥");
    EXPECT_EQ(card->frameSprite->picture, "art/frames/dragon.svg");
    // imageMat 1 has to lead to an animated effect, which sits on the illustration's own object
    // and not on the card root.
    EXPECT_NE(FindLiveImageEffect(card->cardImageMat->gameObject()), nullptr);
    // The skill lines are the parents of the skill names.
    EXPECT_EQ(texts->SkillLine(1)->name(), "Skill1");
    EXPECT_EQ(texts->SkillLine(2)->name(), "Skill2");
}

TEST_F(CardTemplate, LooksLikeACardOnScreen) {
    ASSERT_TRUE(DrawOffscreen(engine, {540, 960}));
    GameObject* cam = Make("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -5.2f});
    cam->AddComponent<Camera>().backgroundColor = {0.1f, 0.08f, 0.16f, 1};
    card->cardData = Fox();
    card->UpdateCard();
    Step(kFrame, 10);
    Bitmap img = CaptureFrame(engine);
    ASSERT_GT(img.width, 0);
    KeepScreenshot(img, "world_card.png");
    Camera& camera = *cam->GetComponent<Camera>();
    // Projects a world point and reads the pixel there, cutting the position to whole pixels. The
    // size passed here must stay equal to the one given to DrawOffscreen, or the samples land
    // beside their targets.
    auto at = [&](glm::vec3 world) {
        glm::vec3 s = camera.WorldToScreenPoint(world, {540, 960});
        return img.At(int(s.x), int(s.y));
    };
    auto bg = at({0, 2.2f, 0});              // above the card: the camera's background
    auto plate = at({0.9f, 1.44f, -0.03f});  // right end of the name plate: parchment
    auto box = at({0.3f, -1.05f, -0.03f});   // between the skill lines: parchment
    // Sums of three 8-bit channels, at most 765. The camera colour gives about 25 + 20 + 41 = 86,
    // well under 120, while light parchment has to exceed 550.
    EXPECT_LT(bg.r + bg.g + bg.b, 120);
    EXPECT_GT(plate.r + plate.g + plate.b, 550);
    EXPECT_GT(box.r + box.g + box.b, 550);
    // The illustration window holds many colours (the picture over the background).
    std::set<int> colours;
    for (float x = -0.8f; x <= 0.8f; x += 0.1f)
        for (float y = -0.3f; y <= 1.0f; y += 0.1f) {
            auto c = at({x, y, -0.03f});
            // Reduces each channel to 8 levels and packs them into one number, so slight shading
            // doesn't count as a new colour. Example: (200, 100, 30) gives 6 * 64 + 3 * 8 + 0 =
            // 408.
            colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
        }
    EXPECT_GT(colours.size(), 6u);
}

}  // namespace
}  // namespace cs::testing
