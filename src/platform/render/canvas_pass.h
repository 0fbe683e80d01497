#pragma once
// Turns the user-interface canvases of the live scenes into screen-pass commands, in hierarchy
// order: images (picture, material, colour, fill amount), text labels, and scroll view masks as
// clip rectangles.
#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace cs {

class Engine;
class Renderer;

// Appends the screen-pass commands of every canvas for a screen of `screenSize` pixels.
void AppendCanvasPass(Engine& engine, Renderer& renderer, glm::vec2 screenSize, DrawList& list);

}  // namespace cs
