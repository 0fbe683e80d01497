// The world card: drawing a CardData, its skill lines and its effect component.
#include "presentation/card.h"

#include <gtest/gtest.h>

#include "presentation/card_text.h"
#include "presentation/image_effect.h"
#include "presentation_fixture.h"

namespace cs::testing {
namespace {

// Builds a Card by hand from renderers and text components, then checks what the card writes into
// them for different data: two skills, one, none, skills not drawn yet, or no card data at all.
// Show stores the data and activates the root, and that activation makes the card draw itself.
// After that the tests call single Card and CardText methods and look at pictures, materials,
// texts and active flags. Removed effect components disappear only with a later frame, so the
// effect tests call Step between their checks.
class CardView : public PresentationTest {
  protected:
    Card* card = nullptr;
    CardText* texts = nullptr;
    GameObject* line1 = nullptr;
    GameObject* line2 = nullptr;

    // Built inactive, then shown, as a template instance would be.
    void SetUp() override {
        PresentationTest::SetUp();
        GameObject* root = engine.CreateStaged("Card");
        card = &root->AddComponent<Card>();
        card->cardBackgroundMat = &root->AddComponent<MeshRenderer>();
        // The illustration gets an object of its own, because the effect component is attached
        // beside this renderer and Effect() searches there.
        card->cardImageMat = &Make("Illustration", root)->AddComponent<PictureRenderer>();
        card->frameSprite = &Make("Frame", root)->AddComponent<PictureRenderer>();
        GameObject* t = Make("Texts", root);
        texts = &t->AddComponent<CardText>();
        // The card refers to the texts by their object, not by the CardText component, so the
        // whole block can be switched on and off.
        card->cardTexts = t;
        texts->CardName = &Make("Name", t)->AddComponent<WorldText>();
        // Name, icon and power hang below their line object, so hiding the line hides all three.
        // The tests therefore check only the line's active flag.
        line1 = Make("Skill1", t);
        line2 = Make("Skill2", t);
        texts->SkillName_1 = &Make("Name", line1)->AddComponent<WorldText>();
        texts->SkillIcon_1 = &Make("Icon", line1)->AddComponent<PictureRenderer>();
        texts->SkillPower_1 = &Make("Power", line1)->AddComponent<WorldText>();
        texts->SkillName_2 = &Make("Name", line2)->AddComponent<WorldText>();
        texts->SkillIcon_2 = &Make("Icon", line2)->AddComponent<PictureRenderer>();
        texts->SkillPower_2 = &Make("Power", line2)->AddComponent<WorldText>();
        // Switched off before it is placed, so the card doesn't draw until a test has supplied its
        // data.
        root->SetActive(false);
        engine.Place(root, nullptr);
    }
    // The data must be stored before the activation, since no UpdateCard call follows here.
    void Show(const CardData& d) {
        card->cardData = d;
        card->gameObject().SetActive(true);
    }
    // Leaving skills empty by std::nullopt means they aren't drawn yet and hides both lines, which
    // differs from an empty vector. The background keeps its default, which the tests expect to
    // select part 0, bgMat.
    static CardData Data(int image, int mat, std::optional<std::vector<int>> skills) {
        CardData d;
        d.image = image;
        d.imageMat = mat;
        d.frame = 1;
        d.cardName = "Monster " + std::to_string(image);
        d.skills = std::move(skills);
        return d;
    }
    // Returns only a live effect: after a removal it yields null at once, even though the
    // component is still listed until the next frame.
    ImageEffect* Effect() { return FindLiveImageEffect(card->cardImageMat->gameObject()); }
};

TEST_F(CardView, EnablingDrawsAllFourPartsAndTheTexts) {
    Show(Data(2, 0, std::vector<int>{10, 12}));
    // Monster ids start at 1 and the list at 0, so image 2 is found at index 1.
    EXPECT_EQ(card->CardIllustration(), cat.illustrations[1]->sprite);
    EXPECT_EQ(card->cardImageMat->material, plainMat);
    EXPECT_EQ(card->cardBackgroundMat->material, bgMat);
    EXPECT_EQ(card->frameSprite->picture, "art/frames/metal.svg");
    EXPECT_EQ(card->frameSprite->material, frameMat);
    EXPECT_EQ(texts->CardName->text, "Monster 2");
    EXPECT_EQ(texts->SkillName_1->text, "Flame");
    EXPECT_EQ(texts->SkillIcon_1->picture, "emoji:🔥");
    EXPECT_EQ(texts->SkillPower_1->text, "40");
    EXPECT_EQ(texts->SkillName_2->text, "Frost");
    EXPECT_EQ(texts->SkillIcon_2->picture, "emoji:❄️");
    EXPECT_EQ(texts->SkillPower_2->text, "70");
    // Material part 0 has no EffectData, so no effect component may appear.
    EXPECT_EQ(Effect(), nullptr);
}

TEST_F(CardView, SkillsNotDrawnYetHideBothLines) {
    Show(Data(1, 0, std::nullopt));
    EXPECT_EQ(texts->CardName->text, "Monster 1");
    // The texts object stays on because the card name is still shown; only the two skill lines are
    // hidden.
    EXPECT_TRUE(card->cardTexts->activeSelf());
    EXPECT_FALSE(line1->activeSelf());
    EXPECT_FALSE(line2->activeSelf());
}

TEST_F(CardView, PowerZeroShowsABlank) {
    Show(Data(1, 0, std::vector<int>{11}));
    EXPECT_EQ(texts->SkillName_1->text, "Splash");
    // A single space is written, not an empty string and not "0".
    EXPECT_EQ(texts->SkillPower_1->text, " ");
}

TEST_F(CardView, OneSkillFillsLineOneAndLeavesLineTwoAlone) {
    Show(Data(1, 0, std::vector<int>{10, 12}));
    // Hidden by hand so the test can tell whether a one-skill update touches the second line's
    // visibility. Its texts still hold Frost from the first drawing.
    line2->SetActive(false);
    texts->SettingTexts(Data(3, 0, std::vector<int>{11}));
    EXPECT_EQ(texts->CardName->text, "Monster 3");
    EXPECT_EQ(texts->SkillName_1->text, "Splash");
    EXPECT_EQ(texts->SkillName_2->text, "Frost");  // previous content kept
    EXPECT_EQ(texts->SkillPower_2->text, "70");
    EXPECT_FALSE(line2->activeSelf());  // and its visibility
    EXPECT_TRUE(line1->activeSelf());
}

TEST_F(CardView, TurnOnSkillRevealsTheFirstThenBoth) {
    Show(Data(1, 0, std::nullopt));
    // The skills are added without an UpdateCard, so TurnOnSkill has to fill in the texts itself
    // as well as reveal the lines.
    card->cardData->skills = std::vector<int>{10, 12};
    card->cardTexts->SetActive(false);
    // The argument is the index of the last line to reveal: 0 shows the first line alone, 1 shows
    // both.
    card->TurnOnSkill(0);
    EXPECT_TRUE(card->cardTexts->activeSelf());
    EXPECT_TRUE(line1->activeSelf());
    EXPECT_FALSE(line2->activeSelf());
    EXPECT_EQ(texts->SkillName_1->text, "Flame");
    card->TurnOnSkill(1);
    EXPECT_TRUE(line1->activeSelf());
    EXPECT_TRUE(line2->activeSelf());
    EXPECT_EQ(texts->SkillName_2->text, "Frost");
}

TEST_F(CardView, UpdateWithoutCardDataChangesNothing) {
    // cardData is never set here, so neither the activation nor the explicit UpdateCard may write
    // anything.
    card->gameObject().SetActive(true);
    card->cardImageMat->picture = "keep";
    card->UpdateCard();
    EXPECT_EQ(card->CardIllustration(), "keep");
    EXPECT_EQ(card->cardImageMat->material, nullptr);
    EXPECT_EQ(texts->CardName->text, "");
}

TEST_F(CardView, AnimatedEffectAttachesOneComponentAndReusesIt) {
    Show(Data(1, 1, std::vector<int>{}));
    Step();
    ImageEffect* fx = Effect();
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(card->cardImageMat->material, pulseMat);  // a private copy
    card->ChangeCardImageMat(2);
    EXPECT_EQ(Effect(), fx);
    EXPECT_EQ(card->cardImageMat->gameObject().GetComponents<ImageEffect>().size(), 1u);
    // Pointer equality: the effect refers to the catalogue's settings record and doesn't hold a
    // duplicate of it.
    EXPECT_EQ(fx->effectSettings, cat.illustMats[2]->EffectData);
    // Only the shader can be compared, because the renderer holds a private copy and not
    // restartMat itself.
    EXPECT_EQ(card->cardImageMat->material->shader(), restartMat->shader());
}

TEST_F(CardView, RemoveEffectScriptRemovesOnlyAnAnimatedEffect) {
    Show(Data(1, 1, std::vector<int>{}));
    Step();
    card->RemoveEffectScript(0);  // the plain effect has no settings: nothing is removed
    Step();
    ASSERT_NE(Effect(), nullptr);
    card->RemoveEffectScript(1);
    // The effect stops counting as live immediately; the component itself leaves the object during
    // the Step that follows.
    EXPECT_EQ(Effect(), nullptr);
    Step();
    EXPECT_TRUE(card->cardImageMat->gameObject().GetComponents<ImageEffect>().empty());
}

TEST_F(CardView, StaticEffectAfterAnAnimatedOneDoesNotAnimateTheCatalogueMaterial) {
    Show(Data(1, 1, std::vector<int>{}));
    Step();
    // The renderer now points at the shared plainMat while the old effect is still attached. That
    // effect must not write its property there, or other cards using the material would change
    // too.
    card->ChangeCardImageMat(0);  // the card maker would remove the effect first; here it stays
    EXPECT_EQ(card->cardImageMat->material, plainMat);
    Step(0.1f, 10);
    EXPECT_FALSE(plainMat->HasFloat(kProp));
}

TEST_F(CardView, ReEnablingTheCardAttachesAFreshEffect) {
    Show(Data(1, 1, std::vector<int>{}));
    Step();
    // A Ref turns false once its component is gone, which a raw pointer couldn't show after the
    // Step below.
    Ref<ImageEffect> first = Effect();
    card->gameObject().SetActive(false);
    card->gameObject().SetActive(true);  // in the same frame: the old one is on its way out
    ImageEffect* second = Effect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Effect(), second);
    EXPECT_TRUE(second->effectTween.IsActive());
}

TEST_F(CardView, FrameWithoutMaterialKeepsTheCurrentOne) {
    Show(Data(1, 0, std::vector<int>{}));
    // Frame 2 has a picture but no material, so the picture changes while frameMat from frame 1
    // remains.
    card->ChangeCardFrame(2);
    EXPECT_EQ(card->frameSprite->picture, "art/frames/wood.svg");
    EXPECT_EQ(card->frameSprite->material, frameMat);
}

TEST_F(CardView, PriceAddsTheSkillBonuses) {
    CardData d = Data(1, 0, std::vector<int>{10, 12});
    d.price = 100;
    // The 40 matches the value of monster 1 and not a skill's power: Frost has power 70, which
    // would add 35. The total is 140.
    EXPECT_EQ(texts->CalculatePrice(d), 100 + 20 + 20);  // each skill: trunc(0.5 * 40)
}

}  // namespace
}  // namespace cs::testing
