/*
 * Answers whether a window could appear, by starting SDL's video system briefly and looking at the
 * driver it settles on. ShowMessageBox relies on that probe before it opens a box.
 * UseOffscreenVideo changes what later probes and renderers get, so it has to run before they
 * start video.
 */
#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace cs {

DisplayInfo ProbeDisplay() {
    DisplayInfo info;
#ifdef __EMSCRIPTEN__
    info.available = true;  // the page's canvas
    info.driver = "emscripten";
    return info;
#endif
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    auto unset = [](const char* var) {
        const char* v = std::getenv(var);
        return !v || !*v;
    };
    if ((!asked || !*asked) && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        // Nothing to connect to; probing would only make the window system libraries complain.
        info.reason = "DISPLAY and WAYLAND_DISPLAY are not set";
        return info;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        info.reason = SDL_GetError();
        return info;
    }
    const char* d = SDL_GetCurrentVideoDriver();
    // The name is copied here because SDL's string need not outlive the shutdown below. With
    // "offscreen" chosen, available is true only if SDL_VIDEODRIVER is exactly "offscreen".
    info.driver = d ? d : "";
    bool virtualDriver = info.driver == "offscreen" || info.driver == "dummy" || info.driver == "evdev";
    bool askedFor = asked && std::strcmp(asked, info.driver.c_str()) == 0;
    info.available = !virtualDriver || askedFor;
    if (!info.available)
        info.reason = "no X11 or Wayland display (DISPLAY / WAYLAND_DISPLAY unset or unreachable)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return info;
}

void UseOffscreenVideo() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The hint steers SDL; the environment variable is what ProbeDisplay reads, so a later probe
    // counts the offscreen driver as asked for.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

bool ShowMessageBox(const std::string& title, const std::string& message) {
    // The offscreen driver (tests, screenshots) shows nothing and must never wait on a box.
    const DisplayInfo display = ProbeDisplay();
    if (!display.available || display.driver == "offscreen" || display.driver == "emscripten") return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace cs
