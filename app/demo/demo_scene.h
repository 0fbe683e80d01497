#pragma once
// The renderer showcase that stands in for the main scene until the game's screens exist: a
// table with three cards (animated background and effect materials, world pictures and text), a
// rotating box, and a screen layer with panels, text, emoji, fill amounts and a clipped list.
#include <string>

namespace cs {

class Engine;

inline constexpr const char* kDemoSceneName = "RendererDemo";

// Registers the scene with the engine's scene manager.
void RegisterDemoScene(Engine& engine);

}  // namespace cs
