// Animation controllers: parameters choose clips, clips move and scale and come back, and a
// reset returns parameters to their defaults and every pose to rest.
#include "platform/anim/animator.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/ui/rect_transform.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// Gives each test two animated objects built from the shipped controllers: a button whose
// RectTransform moves and an arm whose world transform moves. The tests set parameters, step exact
// times and compare the poses with the rest values written in the scene text.
class AnimatorTest : public EngineTest {
  protected:
    // Runs before SetUp(): the component types and the source of the controller files must be
    // known before the scene text names them.
    AnimatorTest() {
        RegisterAnimComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
    }
    // A button on a canvas with the shipped push controller, and an arm in the world.
    void SetUp() override {
        LoadReport report;
        ASSERT_TRUE(BuildSceneFromText(engine, R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
              {"name": "Deal", "components": [{"type": "RectTransform", "anchoredPosition": [100, 50], "sizeDelta": [200, 80]},
                 {"type": "Animator", "controller": "button_push"}]}]},
            {"name": "PlayerArm", "transform": {"position": [0, 1, 2]},
             "components": [{"type": "Animator", "controller": "trader_arm"}]}]})",
                                       "test.json", report))
            << report.ToString();
        // Lets one frame pass, so the steps counted in the tests start from a scene that is
        // already running.
        Step();
        button = engine.FindObject("/Canvas/Deal")->GetComponent<Animator>();
        arm = engine.FindObject("/PlayerArm")->GetComponent<Animator>();
        rect = engine.FindObject("/Canvas/Deal")->GetComponent<RectTransform>();
    }
    // Borrowed pointers to components of the engine's scene; they are valid only as long as those
    // objects exist.
    Animator* button = nullptr;
    Animator* arm = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(AnimatorTest, ControllersDeclareTheTradeParameters) {
    EXPECT_TRUE(button->HasParameter("Push"));
    for (const char* p : {"isDeny", "isNego", "isDeal"}) {
        EXPECT_TRUE(arm->HasParameter(p)) << p;
        EXPECT_FALSE(arm->GetBool(p)) << p;
    }
}

// The press is an offset from the rest pose, not an absolute position: the button rests at y 50
// and goes down 12, so 38 is expected at the bottom.
TEST_F(AnimatorTest, PushGoesDownAndComesBack) {
    button->SetBool("Push", true);
    Step(0.05f, 2);  // 0.1 s into the clip: the bottom of the press
    EXPECT_NEAR(rect->transform().localScale().x, 0.85f, 0.02f);
    EXPECT_NEAR(rect->anchoredPosition.y, 50.f - 12.f, 1.f);
    // Ten more steps bring the time to 0.6 s, past the clip's end.
    Step(0.05f, 10);  // past the end: back where it started, still "pushed"
    EXPECT_NEAR(rect->transform().localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.y, 50.f, 1e-3f);
    // The end of a clip does not clear its parameter, and the clip stays the current one. Whoever
    // wants a second press has to reset the parameter first.
    EXPECT_TRUE(button->GetBool("Push"));
    ASSERT_NE(button->currentClip(), nullptr);
    EXPECT_EQ(button->currentClip()->name, "Push");
}

// Resets both animators 0.2 s into their clips, when the pose is away from rest, and expects
// parameters, clip and pose to be back at once, without a frame in between.
TEST_F(AnimatorTest, ResetRestoresDefaultsAndRestPoseMidClip) {
    arm->SetBool("isDeal", true);
    button->SetBool("Push", true);
    Step(0.05f, 4);
    const glm::vec3 moved = arm->transform().localPosition();
    // Makes sure the arm really left its rest x of 0; otherwise the checks after the reset would
    // pass without proving anything.
    EXPECT_GT(moved.x, 0.5f);  // reaching for the Deal button
    arm->ResetToInitialState();
    button->ResetToInitialState();
    EXPECT_FALSE(arm->GetBool("isDeal"));
    EXPECT_FALSE(button->GetBool("Push"));
    EXPECT_EQ(arm->currentClip(), nullptr);
    // (0, 1, 2) is the arm's position in the scene text, so rest means the authored pose and not
    // the origin.
    EXPECT_NEAR(glm::length(arm->transform().localPosition() - glm::vec3(0, 1, 2)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(arm->transform().localEulerAngles() - glm::vec3(0.f)), 0.f, 1e-3f);
    EXPECT_NEAR(rect->transform().localScale().x, 1.f, 1e-6f);
    EXPECT_NEAR(rect->anchoredPosition.y, 50.f, 1e-4f);
    // Steps on after the reset, to catch an animator that would pick up the interrupted clip
    // again.
    Step(0.05f, 4);  // stays at rest
    EXPECT_NEAR(glm::length(arm->transform().localPosition() - glm::vec3(0, 1, 2)), 0.f, 1e-5f);
}

TEST_F(AnimatorTest, PressAgainAfterResetPlaysFromTheStart) {
    button->SetBool("Push", true);
    Step(0.05f, 10);
    button->ResetToInitialState();
    button->SetBool("Push", true);
    Step(0.05f, 2);
    EXPECT_NEAR(rect->transform().localScale().x, 0.85f, 0.02f);
}

// isDeal is set first, yet PressDeny plays: with two true parameters the order in the controller
// file decides, not the order of the calls.
TEST_F(AnimatorTest, FirstTrueParameterInFileOrderWins) {
    arm->SetBool("isDeal", true);
    arm->SetBool("isDeny", true);
    Step(0.05f, 2);
    ASSERT_NE(arm->currentClip(), nullptr);
    EXPECT_EQ(arm->currentClip()->name, "PressDeny");
    // Negative x is the opposite side from the reach for Deal, so the pose agrees with the clip's
    // name.
    EXPECT_LT(arm->transform().localPosition().x, 0.f);
}

// A misspelt name must be loud but harmless: exactly one warning, and no clip starts in the frames
// that follow.
TEST_F(AnimatorTest, UnknownParameterIsAWarningAndChangesNothing) {
    LogCapture capture;
    arm->SetBool("isPush", true);
    EXPECT_TRUE(capture.ContainsSubstring("Parameter 'isPush' does not exist"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    Step(0.05f, 4);
    EXPECT_EQ(arm->currentClip(), nullptr);
}

// Holds five separate mistakes in one file and expects them all from a single load, so an author
// does not have to mend them one at a time. The loader then returns no controller, not a partial
// one.
TEST(AnimatorControllerFile, ProblemsAreReportedTogether) {
    LoadReport report;
    const std::optional<Json> doc = ParseContentJson(R"({
        "parameters": [{"name": "Push"}, {"name": "Push"}],
        "clips": [{"name": "A", "when": "Pull", "tracks": [
            {"property": "wobble", "keys": [[0, [1]]]},
            {"property": "scale", "keys": [[0.5, [1]], [0.1, [2]]]}]}],
        "extra": 1})",
                                                     "anim/bad.json", report);
    // The text is valid JSON, so parsing has to succeed; the faults lie in its meaning and are
    // found by FromJson.
    ASSERT_TRUE(doc) << report.ToString();
    EXPECT_EQ(AnimatorController::FromJson("bad", *doc, "anim/bad.json", report), nullptr);
    const std::string all = report.ToString();
    EXPECT_THAT(all, ::testing::HasSubstr("anim/bad.json: extra: unknown-field: unknown field \"extra\""));
    EXPECT_THAT(all,
                ::testing::HasSubstr(
                    "anim/bad.json: parameters[1]: name: unique-name: parameter \"Push\" declared twice"));
    EXPECT_THAT(all, ::testing::HasSubstr("clips[0]: when: unknown-parameter: unknown parameter \"Pull\""));
    EXPECT_THAT(all,
                ::testing::HasSubstr("clips[0].tracks[0]: property: field-value: unknown value \"wobble\" "
                                     "(one of position, scale, rotation, alpha)"));
    // The second key's time of 0.1 follows 0.5, so the complaint names keys[1], the first key out
    // of order.
    EXPECT_THAT(all,
                ::testing::HasSubstr("clips[0].tracks[1]: keys[1]: key-order: keys must be in time order"));
    // Exactly five, so no mistake draws a second, follow-on complaint.
    EXPECT_EQ(report.size(), 5u) << all;
}

TEST(AnimatorControllerFile, FilesAreReadWithTheRulesOfEveryContentFile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "anim");
    // A hundred thousand open brackets that are never closed. The reader must stop at its limit of
    // 100 levels, before the missing ends matter and without exhausting the stack.
    std::ofstream(dir.Path() / "anim/deep.json") << R"({"parameters": )" << std::string(100000, '[');
    std::ofstream(dir.Path() / "anim/typo.json") << R"(// a push
              {"parameters": [{"name": "Push"}], "clips": [{"name": "P", "when": "Push", "tracks": [
                  {"property": "scale", "keys": [[0, [1]]], "easing": "out"}]}]})";
    Engine engine(1);
    RegisterAnimComponents();
    InstallSceneFiles(engine, dir.Path());
    // The capture has to exist before the lookups, because a failed load shows itself only as a
    // null result and a line in the log.
    LogCapture capture;
    EXPECT_EQ(engine.assets().Find<AnimatorController>("deep"), nullptr);
    EXPECT_TRUE(
        capture.Contains("anim/deep.json: nested-too-deeply: nested too deeply: lists and objects may nest "
                         "at most 100 levels",
                         LogLevel::Error));
    // The comment at the top of this file is accepted, as the error is about the unknown field
    // further down. One unknown field in a track is enough to refuse the whole controller.
    EXPECT_EQ(engine.assets().Find<AnimatorController>("typo"), nullptr);
    EXPECT_TRUE(capture.Contains(
        "anim/typo.json: clips[0].tracks[0]: easing: unknown-field: unknown field \"easing\"",
        LogLevel::Error));
}

// The controller itself is valid, and only the scene shows the fault: its track moves a child
// named "Hand", which the Arm object does not have. It must therefore be found when the scene is
// built, not when the clip first plays.
TEST(AnimatorControllerFile, TrackToAMissingObjectIsALoadError) {
    Engine engine(1);
    RegisterAnimComponents();
    InstallSceneFiles(engine, CS_CONTENT_DIR);
    auto c = std::make_shared<AnimatorController>();
    c->name = "ghost";
    c->parameters.push_back({"Go", false});
    c->clips.push_back(
        {"Go", "Go", false, 1.f, {AnimTrack{"Hand", AnimProperty::Scale, {{0.f, glm::vec3(1.f)}}}}});
    // Added under the name the scene text uses, so the build takes this controller instead of
    // looking for a file.
    engine.assets().Add<AnimatorController>("ghost", c);
    LoadReport report;
    EXPECT_FALSE(BuildSceneFromText(
        engine,
        R"({"objects": [{"name": "Arm", "components": [{"type": "Animator", "controller": "ghost"}]}]})",
        "scenes/Arm.json", report));
    // An assertion and not an expectation, because the next line indexes the first problem.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.problems()[0].ToString(),
              "scenes/Arm.json: /Arm: Animator: wiring: controller \"ghost\", clip Go: no object at \"Hand\" "
              "below this one");
}

}  // namespace
}  // namespace cs::testing
