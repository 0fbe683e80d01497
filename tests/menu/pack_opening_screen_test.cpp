// The Packs scene's opening on screen (here with the other programs that draw with OpenGL): the band each
// stacked card and each cell of the result list shows and the picture of a very rare part turned over.
#include <gtest/gtest.h>

#include "packs/packs_fixture.h"
#include "packs/rarity.h"
#include "packs/rarity_look.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "support/offscreen.h"

namespace cs::testing {
namespace {

using B = RarityBand;

// The Packs scene's own opening, given a run whose looks are known.
class OpeningOnScreen : public PacksTest {
  protected:
    const std::string kScreen = "/Canvas/CardpackScreen";
    CardpackAnimation* anim = nullptr;

    void SetUp() override {
        PacksTest::SetUp();
        engine.Service<PointerInput>().SetScreenSize({540.f, 960.f});
        ASSERT_TRUE(DrawOffscreen(engine, {540, 960}));
        engine.scenes().LoadScene("Packs");
        Step(kFrame, 3);
        anim = engine.FindObject(kScreen + "/Opening")->GetComponent<CardpackAnimation>();
        ASSERT_NE(anim, nullptr);
    }
    void Open(std::vector<RarityBand> bands) {
        auto list = std::make_shared<SpriteList>(
            SpriteList{Part(C::Img, 4), Part(C::CardFrame, 2), Part(C::ExtraItem, 1)});
        // As a pack's buttons do; the run itself tells the screen to show the opening.
        StartOpening(*anim, list, Tpl("ClosedPackStarter"), std::move(bands));
        Step(kFrame, 2);
    }
    RarityLook* Look(GameObject* cell) { return cell->GetComponent<RarityLook>(); }
    bool Shows(GameObject* cell, const char* child) { return cell->Find(child)->activeSelf(); }
    // A strip along the inside of the card's left edge, in the picture's pixels.
    RectF LeftEdge(GameObject* card) {
        const UiRect r = card->GetComponent<RectTransform>()->ScreenRect();
        return {r.min.x + r.size.x * 0.01f, r.min.y + r.size.y * 0.3f, r.size.x * 0.025f, r.size.y * 0.4f};
    }
};

TEST_F(OpeningOnScreen, EveryStackedCardAndResultCellShowsItsBand) {
    Open({B::Common, B::VeryRare, B::Rare});
    ASSERT_EQ(anim->contentObjs.size(), 3u);
    const RarityBand expected[] = {B::Common, B::VeryRare, B::Rare};
    const char* tags[] = {"", "Very rare", "Rare"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* card = anim->contentObjs[i].Get();
        EXPECT_EQ(Look(card)->shown(), expected[i]);
        EXPECT_EQ(Shows(card, "Face/Glow"), i != 0);
        EXPECT_EQ(Shows(card, "Face/Rarity"), i != 0);
        if (i != 0) {
            EXPECT_EQ(card->Find("Face/Rarity/Label")->GetComponent<Text>()->text, tags[i]);
        }
    }
    EXPECT_NE(anim->contentObjs[1]->Find("Face/Glow")->GetComponent<Image>()->color,
              anim->contentObjs[2]->Find("Face/Glow")->GetComponent<Image>()->color)
        << "each band has its own colour";

    // The result list carries the same looks, in the order dealt.
    engine.FindObject(kScreen + "/Opening")->GetComponent<FlowStateMachine>()->SendEvent("EndCardPack");
    Step(kFrame, 3);
    GameObject* content = engine.FindObject(kScreen + "/Result/Panel/Scroll/Viewport/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Look(content->child(i))->shown(), expected[i]);
        EXPECT_EQ(Shows(content->child(i), "Glow"), i != 0);
    }
}

TEST_F(OpeningOnScreen, AVeryRarePartTurnedOverGlowsAndACommonOneDoesNot) {
    Open({B::VeryRare, B::Common, B::Common});
    GameObject* top = anim->contentObjs[0].Get();
    const RectF edge = LeftEdge(top);
    const glm::vec3 faceDown = MeanColour(CaptureFrame(engine), edge);
    TapObject(engine, kScreen + "/Opening", nullptr);
    Step(kFrame, 170);  // the pack spins open and the top card turns
    const Bitmap shown = CaptureAndKeep(engine, "pack_very_rare_reveal.png");
    const glm::vec3 glow = MeanColour(shown, LeftEdge(top));
    EXPECT_GT(glow.r, 0.5f);
    EXPECT_GT(glow.b, 0.5f);
    EXPECT_LT(glow.g, glow.r - 0.2f) << "the very rare colour, not white";
    EXPECT_GT(glm::length(glow - faceDown), 0.25f) << "the back showed no glow";

    // The next card, common, shows its plain slot edge.
    TapObject(engine, kScreen + "/Opening", nullptr);
    Step(kFrame, 70);
    GameObject* next = anim->contentObjs[0].Get();
    ASSERT_NE(next, top);
    const glm::vec3 plain = MeanColour(CaptureAndKeep(engine, "pack_common_reveal.png"), LeftEdge(next));
    EXPECT_LT(plain.r + plain.b, 0.8f) << "a common part has no glow";
}

}  // namespace
}  // namespace cs::testing
