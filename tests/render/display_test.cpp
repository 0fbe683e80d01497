// A message box is for a player at a desktop: under the offscreen driver (tests, screenshots) it
// must come back at once instead of waiting for a click nobody can make.
#include "platform/render/display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cs {
namespace {

TEST(Display, AMessageBoxNeverWaitsUnderTheOffscreenDriver) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(ShowMessageBox("Cardsmith", "a box nobody can close"));
}

}  // namespace
}  // namespace cs
