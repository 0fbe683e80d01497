#pragma once
// The renderer showcase that stands in for the main scene until the game's screens exist: a
// table with three cards (animated background and effect materials, world pictures and text), a
// rotating box, and a user interface on a canvas: panels, text, emoji, fill amounts, a fading
// group, a button and a masked list that scrolls; an overlay layer on top.
#include <string>

namespace cs {

class Engine;

inline constexpr const char* kDemoSceneName = "RendererDemo";

// Registers the scene with the engine's scene manager.
void RegisterDemoScene(Engine& engine);

}  // namespace cs
