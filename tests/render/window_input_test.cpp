// Pointer input from the window: window coordinates and touches become drawable pixels, and a
// resize reaches the user interface, so a click lands on the button drawn under it.
#include "platform/render/window_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/pointer_mapping.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "support/offscreen.h"

namespace cs {
namespace {

TEST(PointerMapping, WindowCoordinatesAndTouchesBecomeDrawablePixels) {
    struct Case {
        const char* what;
        PointerMapping m;
        glm::vec2 window, expected;
    } cases[] = {
        {"same density", {{540, 960}, {540, 960}}, {100, 200}, {100, 200}},
        {"double density", {{540, 960}, {1080, 1920}}, {100, 200}, {200, 400}},
        {"resized, double density", {{300, 700}, {600, 1400}}, {150, 350}, {300, 700}},
        {"no window yet", {{0, 0}, {540, 960}}, {10, 20}, {10, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.m.FromWindow(c.window), c.expected) << c.what;
    PointerMapping resized{{300, 700}, {600, 1400}};
    EXPECT_EQ(resized.FromNormalized({0.5f, 0.25f}), glm::vec2(300, 350));
}

class WindowInput : public ::testing::Test {
  protected:
    Engine engine{1};
    SceneRenderer* renderer = nullptr;
    int clicks = 0;

    void SetUp() override {
        renderer = &engine.Service<SceneRenderer>();
        ASSERT_TRUE(testing::DrawOffscreen(engine, {270, 480}));
        engine.Service<PointerInput>().SetScreenSize(renderer->ScreenSize());

        // A 200-unit button 100 units in from the top-left corner of a 1080 x 1920 canvas.
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>().matchWidthOrHeight = 0.0f;
        GameObject* button = engine.CreateObject("Button", canvas);
        auto& rt = button->AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {100, -100};
        rt.sizeDelta = {200, 200};
        button->AddComponent<Image>();
        button->AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        engine.Step(1.0f / 60.0f);
    }
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        renderer->backend().PollEvents(events);
        return events;
    }
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Click(glm::ivec2 at) {
        PushMouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
        PushMouse(SDL_MOUSEBUTTONUP, at.x, at.y);
        EXPECT_FALSE(DeliverWindowEvents(engine, Poll()));
        engine.Step(1.0f / 60.0f);
    }
};

TEST_F(WindowInput, ClicksLandOnTheButtonBeforeAndAfterAResize) {
    Poll();  // whatever the window reported on opening
    // At 270 x 480 a unit is a quarter pixel: the button covers 25..75 px.
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    Click({120, 120});
    EXPECT_EQ(clicks, 1) << "outside the button";

    renderer->backend().ResizeWindow({540, 960});
    std::vector<InputEvent> events = Poll();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, InputEvent::Type::Resized);
    EXPECT_EQ(events.back().position, glm::vec2(540, 960));
    DeliverWindowEvents(engine, events);
    EXPECT_EQ(engine.Service<PointerInput>().screenSize(), glm::vec2(540, 960));

    // Now a unit is half a pixel: the button covers 50..150 px, and the old spot misses it.
    Click({120, 120});
    EXPECT_EQ(clicks, 2);
    Click({30, 30});
    EXPECT_EQ(clicks, 2);
    Bitmap img;
    ASSERT_TRUE(renderer->Capture(img, nullptr));
    EXPECT_EQ(img.width, 540) << "the frame is drawn at the new size too";
}

TEST_F(WindowInput, TouchesCountOnceAndUseTheWholeWindow) {
    Poll();
    // A touch at 18% across and 10% down of 270 x 480 is (48.6, 48): on the button.
    PushFinger(SDL_FINGERDOWN, 0.18f, 0.1f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 48, 48, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch
    PushFinger(SDL_FINGERUP, 0.18f, 0.1f);
    PushMouse(SDL_MOUSEBUTTONUP, 48, 48, SDL_TOUCH_MOUSEID);
    std::vector<InputEvent> events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_NEAR(events[0].position.x, 48.6f, 0.01f);
    EXPECT_NEAR(events[0].position.y, 48.0f, 0.01f);
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerUp);
    DeliverWindowEvents(engine, events);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST(WindowEvents, QuitIsReported) {
    Engine engine(1);
    EXPECT_TRUE(
        DeliverWindowEvents(engine, {{InputEvent::Type::PointerDown, {1, 1}}, {InputEvent::Type::Quit, {}}}));
    EXPECT_FALSE(DeliverWindowEvents(engine, {{InputEvent::Type::PointerUp, {1, 1}}}));
}

}  // namespace
}  // namespace cs
