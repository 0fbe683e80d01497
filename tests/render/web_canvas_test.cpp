// How many drawing-buffer pixels the browser build draws per CSS pixel of its canvas.
#include "platform/render/web_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs {
namespace {

struct RatioCase {
    const char* name;
    double cssWidth, cssHeight, devicePixelRatio;
    double expected;
};

void PrintTo(const RatioCase& c, std::ostream* os) {
    *os << c.cssWidth << "x" << c.cssHeight << " at " << c.devicePixelRatio << "x";
}

class CanvasPixelRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(CanvasPixelRatioTest, FollowsTheScreenUpToTheCap) {
    const RatioCase& c = GetParam();
    const double ratio = CanvasPixelRatio(c.cssWidth, c.cssHeight, c.devicePixelRatio);
    EXPECT_NEAR(ratio, c.expected, 1e-3);
    EXPECT_LE(c.cssWidth * c.cssHeight * ratio * ratio, kMaxCanvasPixels * 1.0001);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasPixelRatioTest,
    ::testing::Values(
        // A small screen at 1x keeps every pixel; a phone at 2x or 3x is held to the frame cap.
        RatioCase{"SmallAtOnce", 360, 640, 1.0, 1.0}, RatioCase{"PhoneAtTwice", 540, 960, 2.0, 4.0 / 3.0},
        RatioCase{"TallPhoneAtThrice", 390, 844, 3.0, std::sqrt(720.0 * 1280.0 / (390.0 * 844.0))},
        RatioCase{"BelowOne", 300, 500, 0.5, 1.0}, RatioCase{"HugeWindow", 2160, 3840, 1.0, 1.0 / 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
