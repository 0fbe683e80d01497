// Animated effects on private material copies, their restart timing and their removal.
#include "presentation/image_effect.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/picture_renderer.h"
#include "presentation/image_effect_gradient_scroll.h"
#include "presentation/image_effect_shine.h"
#include "presentation_fixture.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

// Drives image effects through real engine frames and reads the animated shader property back from
// the picture's material after stepping. A picture starts on a shared catalogue material, and the
// effect swaps in its own copy, so the tests compare that copy with the untouched original. Timing
// is measured on the unscaled clock, which keeps running while the time scale is 0. The later
// tests disable or destroy an effect and then step on, long enough for a leftover tween or restart
// to show itself as a changed value or a nonzero count.
class ImageEffects : public PresentationTest {
  protected:
    // A picture drawn with the catalogue's effect material, as a card shows it.
    PictureRenderer& Picture(const std::shared_ptr<Material>& mat, GameObject* parent = nullptr) {
        auto& r = Make("Picture", parent)->AddComponent<PictureRenderer>();
        r.material = mat;
        return r;
    }
    // The id selects the settings but not the material, and nothing here checks that they belong
    // together: the tests pair pulseMat with 1, restartMat with 2 and yoyo3Mat with 3. The picture
    // needs its material before this call, because Initialize replaces it with a copy.
    ImageEffect& Attach(PictureRenderer& r, int effectId) {
        auto& fx = r.gameObject().AddComponent<ImageEffect>();
        fx.Initialize(cat.illustMats[effectId]->EffectData);
        return fx;
    }
    // The fallback of -99 lies far outside the animated values, so a material without the property
    // fails the comparisons instead of passing as 0.
    static float Value(const PictureRenderer& r) { return r.material->GetFloat(kProp, -99.f); }
    // Steps frames until pred holds (at most `limit` seconds); returns the real time it took.
    template <class P>
    float StepUntil(P pred, float dt, float limit) {
        // Measured in unscaled time, so both the result and the limit still work when a test sets
        // the time scale to 0. The condition is checked between steps, so the result can overshoot
        // the event by up to one dt. Reaching the limit returns normally too, so callers must
        // check the time or the condition themselves.
        const double t0 = engine.time().unscaledTimeAsDouble();
        while (!pred() && engine.time().unscaledTimeAsDouble() - t0 < limit) Step(dt);
        return static_cast<float>(engine.time().unscaledTimeAsDouble() - t0);
    }
};

TEST_F(ImageEffects, TwoPicturesAnimateIndependentCopiesAndTheCatalogueMaterialStays) {
    auto& a = Picture(pulseMat);
    auto& b = Picture(pulseMat);
    auto& fa = Attach(a, 1);
    // The first picture runs for two steps before the second effect exists; that head start is
    // what makes the two values differ below.
    Step(0.25f, 2);
    auto& fb = Attach(b, 1);
    Step(0.25f, 1);
    ASSERT_NE(a.material, pulseMat);
    ASSERT_NE(b.material, pulseMat);
    EXPECT_NE(a.material, b.material);
    EXPECT_EQ(fa.sharedMaterial, a.material);
    EXPECT_EQ(fb.sharedMaterial, b.material);
    EXPECT_EQ(a.material->shader(), pulseMat->shader());  // a copy of the effect, not a blank one
    EXPECT_NE(Value(a), Value(b));                        // started half a second apart
    EXPECT_FLOAT_EQ(pulseMat->GetFloat(kProp), 0.25f);    // untouched
}

TEST_F(ImageEffects, BackAndForthSwingsBetweenItsEnds) {
    auto& r = Picture(pulseMat);
    Attach(r, 1);
    // Both start outside the 0 to 1 range on the wrong side, so the first sample replaces them.
    float lo = 9, hi = -9;
    // 40 steps of 0.05 s cover 2 s, enough to meet both ends. Samples fall on step boundaries and
    // can miss the exact extreme, hence the tolerance.
    for (int i = 0; i < 40; ++i) {
        Step(0.05f);
        lo = std::min(lo, Value(r));
        hi = std::max(hi, Value(r));
    }
    EXPECT_NEAR(lo, 0.f, 0.05f);
    EXPECT_NEAR(hi, 1.f, 0.05f);
    Step(0.05f, 20);
    EXPECT_GT(Value(r), 0.01f);  // endless: still moving after two seconds
}

TEST_F(ImageEffects, BackAndForthWithThreePassesStopsOnItsLastValue) {
    auto& r = Picture(yoyo3Mat);
    auto& fx = Attach(r, 3);
    Step(0.25f, 14);  // 3.5 s
    EXPECT_FALSE(fx.effectTween.IsActive());
    EXPECT_FALSE(fx.RestartPending());
    // An odd number of passes finishes at the far end: 0 to 1, 1 to 0, 0 to 1.
    EXPECT_FLOAT_EQ(Value(r), 1.f);  // forward, back, forward
    // Another 2 s, to show that the value stays put once the tween has ended.
    Step(0.25f, 8);
    EXPECT_FLOAT_EQ(Value(r), 1.f);
}

// Restart with two passes: 2 s of animation, then 0.5 s of real time, then again from the start.
class RestartTiming : public ImageEffects, public ::testing::WithParamInterface<float> {};

TEST_P(RestartTiming, PausesInRealTimeThenStartsAgainFromTheStartValue) {
    const float scaleDuringPause = GetParam();
    auto& r = Picture(restartMat);
    auto& fx = Attach(r, 2);
    // One sixteenth is exact in binary, so repeated steps add up without rounding drift: 2 s is 32
    // steps and the 0.5 s pause is 8.
    const float dt = 0.0625f;
    const float animated = StepUntil([&] { return fx.RestartPending(); }, dt, 5.f);
    EXPECT_NEAR(animated, 2.f, 2 * dt);
    EXPECT_FLOAT_EQ(Value(r), 0.8f);  // a restart pass ends on its end value
    // Changed once the pause has begun, so the animated part before it runs at normal speed in
    // both cases. At scale 0 scaled time stands still, and the wait can end only if it counts real
    // time.
    engine.time().SetTimeScale(scaleDuringPause);
    const float paused = StepUntil([&] { return !fx.RestartPending(); }, dt, 5.f);
    EXPECT_GE(paused, 0.5f - 1e-4f);
    // The end of the pause is noticed at a step boundary, so it may come up to one step late, but
    // it must not come early.
    EXPECT_LE(paused, 0.5f + dt + 1e-4f);
    // Exact equality holds at scale 1 as well, so the frame that restarts the tween must not also
    // advance it.
    EXPECT_FLOAT_EQ(Value(r), 0.2f);  // started again from startValue
    EXPECT_TRUE(fx.effectTween.IsActive());
    // Back to normal speed in both cases, so that the second cycle can be held to the same 2 s.
    engine.time().SetTimeScale(1.f);
    // and it keeps going: a second cycle pauses again
    const float again = StepUntil([&] { return fx.RestartPending(); }, dt, 5.f);
    EXPECT_NEAR(again, 2.f, 2 * dt);
}

// The generator supplies readable suffixes, since GoogleTest names allow no decimal point.
// Comparing floats with == is sound here because the parameters are these exact literals.
INSTANTIATE_TEST_SUITE_P(TimeScale, RestartTiming, ::testing::Values(1.f, 0.f), [](const auto& info) {
    return info.param == 0.f ? "WhilePaused" : "AtNormalSpeed";
});

TEST_F(ImageEffects, InitializeTwiceLeavesOneTween) {
    auto& r = Picture(pulseMat);
    auto& fx = Attach(r, 1);
    Step(0.25f);
    auto& tweens = engine.Service<TweenSystem>();
    // Taken as a baseline after the first start; a tween left over from the first Initialize would
    // make the later count one higher.
    const size_t one = tweens.ActiveCount();
    fx.Initialize(cat.illustMats[1]->EffectData);
    Step(0.25f);
    EXPECT_EQ(tweens.ActiveCount(), one);
}

// Initializing again draws with a fresh copy: the animation writes that one from then on and the
// copy it drew with before keeps its last value.
TEST_F(ImageEffects, InitializeAgainAnimatesTheNewCopyAndLeavesTheOldOne) {
    auto& r = Picture(pulseMat);
    auto& fx = Attach(r, 1);
    Step(0.25f);
    // Holding a shared pointer keeps the first copy alive after the renderer has moved on to the
    // second.
    const std::shared_ptr<Material> old = r.material;
    fx.Initialize(cat.illustMats[1]->EffectData);
    ASSERT_NE(r.material, old);
    // Read after the second Initialize, so the comparison below covers the frames that follow it.
    const float oldValue = old->GetFloat(kProp, -99.f);
    const float start = Value(r);
    Step(0.25f, 2);
    EXPECT_NE(Value(r), start);
    EXPECT_FLOAT_EQ(old->GetFloat(kProp, -99.f), oldValue);
}
TEST_F(ImageEffects, InitializeDuringTheRestartPauseCancelsThePendingRestart) {
    auto& r = Picture(restartMat);
    auto& fx = Attach(r, 2);
    StepUntil([&] { return fx.RestartPending(); }, 0.125f, 5.f);
    // StepUntil also returns on its time limit, so this confirms that a restart is really waiting
    // before the test cancels it.
    ASSERT_TRUE(fx.RestartPending());
    fx.Initialize(cat.illustMats[2]->EffectData);
    // No frame is stepped in between: the cancellation has to happen inside Initialize itself.
    EXPECT_FALSE(fx.RestartPending());
    EXPECT_EQ(fx.RoutineCount(), 0u);
}

TEST_F(ImageEffects, MissingSettingsWarnAndDoNotAnimate) {
    LogCapture logs;
    auto& r = Picture(pulseMat);
    auto& fx = r.gameObject().AddComponent<ImageEffect>();
    fx.Initialize(nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_FALSE(fx.effectTween.IsActive());
    EXPECT_NE(r.material, pulseMat);  // the copy is still made
}

TEST_F(ImageEffects, PlacedWithSettingsStartsWhenEnabled) {
    // Staging leaves time to assign the settings before the object goes live. Nothing calls
    // Initialize here; placing the object has to start the effect.
    GameObject* go = engine.CreateStaged("Placed");
    auto& r = go->AddComponent<PictureRenderer>();
    r.material = pulseMat;
    auto& fx = go->AddComponent<ImageEffect>();
    fx.effectSettings = cat.illustMats[1]->EffectData;
    engine.Place(go, nullptr);
    Step(0.25f, 2);
    EXPECT_TRUE(fx.effectTween.IsActive());
    EXPECT_NE(r.material, pulseMat);
}

TEST_F(ImageEffects, DisablingRemovesTheEffectAndItsWaitingRestart) {
    auto& r = Picture(restartMat);
    // A Ref tests false once its component is gone, where a plain reference would dangle after the
    // removal.
    Ref<ImageEffect> fx = &Attach(r, 2);
    StepUntil([&] { return fx->RestartPending(); }, 0.125f, 5.f);
    const float held = Value(r);
    r.gameObject().SetActive(false);
    Step(0.125f);
    EXPECT_FALSE(fx);  // removed itself
    r.gameObject().SetActive(true);
    // 1.25 s is well past the 0.5 s pause, so a surviving restart would have moved the value off
    // the one held.
    Step(0.125f, 10);
    EXPECT_FLOAT_EQ(Value(r), held);  // no restart came back
    EXPECT_EQ(engine.Service<TweenSystem>().ActiveCount(), 0u);
}

class FixedEffects : public ImageEffects {};

TEST_F(FixedEffects, ShinePassesOncePausesHalfASecondAndRepeats) {
    auto& r = Picture(pulseMat);
    auto& shine = r.gameObject().AddComponent<ImageEffect_Shine>();
    // These effects take no settings and need no Initialize call: the copy and the start value are
    // in place as soon as AddComponent returns, before any frame.
    ASSERT_NE(r.material, pulseMat);
    EXPECT_FLOAT_EQ(r.material->GetFloat("_ShineLocation", -1), 0.f);
    const float dt = 0.0625f;
    const float pass = StepUntil([&] { return shine.RestartPending(); }, dt, 3.f);
    EXPECT_NEAR(pass, 1.f, 2 * dt);
    EXPECT_FLOAT_EQ(r.material->GetFloat("_ShineLocation"), 1.f);
    engine.time().SetTimeScale(0.f);  // the pause is real time
    const float pause = StepUntil([&] { return !shine.RestartPending(); }, dt, 3.f);
    EXPECT_NEAR(pause, 0.5f, dt + 1e-4f);
    EXPECT_FLOAT_EQ(r.material->GetFloat("_ShineLocation"), 0.f);
    // Getting the fallback back shows that the catalogue material never received the property at
    // all.
    EXPECT_FLOAT_EQ(pulseMat->GetFloat("_ShineLocation", -1), -1.f);
}

TEST_F(FixedEffects, DisablingTheShineDuringItsPauseLeavesNoRestart) {
    auto& r = Picture(pulseMat);
    Ref<ImageEffect_Shine> shine = &r.gameObject().AddComponent<ImageEffect_Shine>();
    StepUntil([&] { return shine->RestartPending(); }, 0.125f, 3.f);
    ASSERT_TRUE(shine->RestartPending());
    r.gameObject().SetActive(false);
    Step(0.125f);
    EXPECT_FALSE(shine);
    r.gameObject().SetActive(true);
    // One second outlasts the 0.5 s pause, so a restarted pass would be partway along and no
    // longer at 1.
    Step(0.125f, 8);
    EXPECT_FLOAT_EQ(r.material->GetFloat("_ShineLocation"), 1.f);  // no pass started again
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(FixedEffects, GradientScrollSwingsBetweenItsBounds) {
    auto& r = Picture(pulseMat);
    r.gameObject().AddComponent<ImageEffect_GradientScroll>();
    EXPECT_FLOAT_EQ(r.material->GetFloat("_ColorRampLuminosity"), -0.54f);
    float lo = 9, hi = -9;
    // 60 steps of 0.025 s make 1.5 s; the small step keeps the samples within 0.03 of each bound.
    for (int i = 0; i < 60; ++i) {
        Step(0.025f);
        lo = std::min(lo, r.material->GetFloat("_ColorRampLuminosity"));
        hi = std::max(hi, r.material->GetFloat("_ColorRampLuminosity"));
    }
    EXPECT_NEAR(lo, -0.54f, 0.03f);
    EXPECT_NEAR(hi, 0.54f, 0.03f);
    EXPECT_FALSE(pulseMat->HasFloat("_ColorRampLuminosity"));
}

// What the three effects share: stopped mid-animation by a disable or by being destroyed, each
// leaves no tween and no routine behind and its property where it was.
enum class EffectKind { Settings, GradientScroll, Shine };
struct StopCase {
    const char* name;
    EffectKind kind;
    bool destroy;  // else the object is disabled
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in StopCase's namespace;
// without it a failure would print the case as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StoppedEffect : public ImageEffects, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedEffect, LeavesNoAnimationAndItsPropertyWhereItWas) {
    auto& r = Picture(pulseMat);
    // The common base lets one handle watch whichever effect the case creates.
    Ref<ImageEffectBase> fx;
    const char* property = kProp;
    switch (GetParam().kind) {
        case EffectKind::Settings:
            fx = &Attach(r, 1);
            break;
        case EffectKind::GradientScroll:
            fx = &r.gameObject().AddComponent<ImageEffect_GradientScroll>();
            property = "_ColorRampLuminosity";
            break;
        case EffectKind::Shine:
            fx = &r.gameObject().AddComponent<ImageEffect_Shine>();
            property = "_ShineLocation";
            break;
    }
    // 0.375 s lands inside the first pass of each effect, for example the shine's 1 s pass, so the
    // stop interrupts a running tween.
    Step(0.125f, 3);
    // Without this precondition the zero count below could pass for an effect that never started.
    ASSERT_EQ(engine.Service<TweenSystem>().ActiveCount(), 1u);
    const float held = r.material->GetFloat(property);
    // Destroying removes just the component, so the picture stays usable; disabling turns off the
    // whole object and relies on the effect removing itself.
    if (GetParam().destroy)
        engine.Destroy(fx.Get());
    else
        r.gameObject().SetActive(false);
    Step(0.125f);
    EXPECT_FALSE(fx);
    EXPECT_EQ(engine.Service<TweenSystem>().ActiveCount(), 0u);
    EXPECT_EQ(engine.routines().Count(), 0u);
    r.gameObject().SetActive(true);
    // 1.5 s with the object active again gives any leftover animation time to change the property.
    Step(0.125f, 12);
    EXPECT_FLOAT_EQ(r.material->GetFloat(property), held);
}

// Each of the three effects is paired with both ways of stopping.
INSTANTIATE_TEST_SUITE_P(
    ImageEffects, StoppedEffect,
    ::testing::Values(StopCase{"settings effect disabled", EffectKind::Settings, false},
                      StopCase{"settings effect destroyed", EffectKind::Settings, true},
                      StopCase{"gradient scroll disabled", EffectKind::GradientScroll, false},
                      StopCase{"gradient scroll destroyed", EffectKind::GradientScroll, true},
                      StopCase{"shine disabled", EffectKind::Shine, false},
                      StopCase{"shine destroyed", EffectKind::Shine, true}),
    ByName());

}  // namespace
}  // namespace cs::testing
