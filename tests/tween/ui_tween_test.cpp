/*
 * Runs tweens on UI components and checks that they change one channel of a value and leave its
 * neighbours alone. It also covers the ways a tween ends: by completing, by being killed through
 * its handle, and by losing the component it drives.
 */
#include <gtest/gtest.h>

#include "platform/tween/ui_tweens.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tween_fixture.h"

namespace cs::testing {
namespace {

TEST_F(TweenTest, AnchoredPositionOnOneAxis) {
    auto& rect = Make("Highlight")->AddComponent<RectTransform>();
    rect.anchoredPosition = {0, 40};
    bool shown = false;
    tween::AnchorPosX(rect, -202.f, 0.1f).SetEase(Ease::QuintInOut).OnComplete([&] { shown = true; });
    Step(0.05f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -101.f);  // quint in-out is half way at half time
    EXPECT_FALSE(shown);
    Step(0.05f);
    // The y of 40 has no tween on it and must survive the x tween's writes.
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-202, 40));
    EXPECT_TRUE(shown);
}

TEST_F(TweenTest, FadingAnImageKeepsItsColourAndKillingLeavesTheAlphaWhereItWas) {
    auto* icon = Make("Icon");
    auto& image = icon->AddComponent<Image>();
    image.color = {0.2f, 0.4f, 0.6f, 1.f};
    Tween alpha = tween::Fade(image, 0.5f, 1.f).SetEase(Ease::QuadInOut).SetLoops(-1, LoopType::Yoyo);
    Tween scale =
        tween::Scale(icon->transform(), 1.1f, 1.f).SetEase(Ease::QuadInOut).SetLoops(-1, LoopType::Yoyo);
    Step(1.5f);
    // At 1.5 s the second, backward leg is half done: from 0.5 back towards 1, which is 0.75.
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
    EXPECT_FLOAT_EQ(image.color.r, 0.2f);
    alpha.Kill();
    scale.Kill();
    Step(0.25f);
    // Without the kill, this further quarter second would have moved the alpha on.
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
}

TEST_F(TweenTest, AFadeDiesWithItsComponent) {
    auto* panel = Make("Panel");
    auto& group = panel->AddComponent<FadingGroup>();
    tween::Fade(group, 0.f, 1.f).SetEase(Ease::Linear).OnComplete(Count());
    Step(0.5f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    engine.Destroy(&group);
    Step(1.f);
    EXPECT_EQ(completions, 0);
    // The tween must be gone from the system too, not merely silent about completion.
    EXPECT_EQ(tween::System(engine).ActiveCount(), 0u);
}

}  // namespace
}  // namespace cs::testing
