#pragma once
// Whether a real display is there, before committing to a window.
#include <string>

namespace cs {

struct DisplayInfo {
    bool available = false;  // a display a window can appear on
    std::string driver;      // SDL's video driver ("x11", "wayland", "offscreen", ...)
    std::string reason;      // why not, when unavailable
};

// SDL falls back to its offscreen driver by itself when x11 and wayland fail; that counts as no
// display unless SDL_VIDEODRIVER asked for it.
DisplayInfo ProbeDisplay();

// Makes later renderers use SDL's offscreen driver (EGL, no window shown).
void UseOffscreenVideo();

// A message box over the desktop, for what a player who started the game from an icon (with
// stderr out of sight) must know; false, at once, where no display can show one.
bool ShowMessageBox(const std::string& title, const std::string& message);

}  // namespace cs
