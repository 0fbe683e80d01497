#pragma once
// Turns the world objects of the live scenes (MeshRenderer, PictureRenderer, WorldText) into
// world-pass commands seen through `camera`.
#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace cs {

class Camera;
class Engine;

void AppendWorldPass(Engine& engine, const Camera& camera, glm::vec2 screenSize, DrawList& list);

// Pixels per em that world text is rendered at before scaling into the world.
inline constexpr float kWorldTextPixels = 64.0f;

}  // namespace cs
