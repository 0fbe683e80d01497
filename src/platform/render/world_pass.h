#pragma once
// Turns the world objects of the live scenes (MeshRenderer, PictureRenderer, WorldText) into
// world-pass commands seen through `camera`. The frame has two world passes: the one under the
// interface, and one over it for the renderers marked `overInterface` (a 3D object that must
// show in front of the screen's pictures), which adds nothing when none is marked.
#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace cs {

class Camera;
class Engine;

enum class WorldLayer { UnderInterface, OverInterface };

// Appends the world-pass commands of `layer` seen through `camera` on a screen of `screenSize` pixels.
void AppendWorldPass(Engine& engine, const Camera& camera, glm::vec2 screenSize, DrawList& list,
                     WorldLayer layer = WorldLayer::UnderInterface);

// Pixels per em that world text is rendered at before scaling into the world.
inline constexpr float kWorldTextPixels = 64.0f;

}  // namespace cs
