#pragma once
// What the frames are drawn on: the game window, an offscreen context when a headless run takes
// screenshots, or nothing at all.
#include "app_options.h"
#include "run_mode.h"

namespace cs {

class Engine;

// Sets the scene renderer's backend for this run; false after printing why the window cannot
// open.
bool ChooseRenderBackend(Engine& engine, const AppOptions& options, const RunMode& mode);

}  // namespace cs
