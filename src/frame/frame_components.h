#pragma once

namespace cs {

// Makes the game frame's components and their editor fields known to scene files: the game
// manager, the loading overlay and the start scene's component.
void RegisterFrameComponents();

}  // namespace cs
