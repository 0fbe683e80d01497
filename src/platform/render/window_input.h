#pragma once
// Hands the window's events to the user interface: presses, moves and releases go to the
// engine's PointerInput, and a resize gives it (and so every canvas) the new drawable size.
#include <vector>

#include "platform/render/renderer.h"

namespace cs {

class Engine;

// True when one of the events asks the game to quit.
bool DeliverWindowEvents(Engine& engine, const std::vector<InputEvent>& events);

}  // namespace cs
