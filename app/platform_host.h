#pragma once
// What differs between running in a desktop window and in a browser page: who drives the
// frames, and what the page is told. The game and the loop are the same on both.
#include <functional>
#include <optional>

namespace cs {

class Engine;
class EngineHost;

namespace host {

using FrameFn = std::function<std::optional<int>()>;

// Runs `frame` until it returns an exit code, and returns that code. In the browser the page
// calls it once per animation frame instead (so the browser keeps control and stops calling
// while the page is hidden), and this call does not come back.
int RunFrames(FrameFn frame);
// The host already paces frames to the display (the browser): the loop must not wait itself.
bool PacesFrames();
// Lets the page follow the running game: scenes loaded, frames drawn (with the time the game's
// own work took), the save copied to the browser's storage after every commit, and the page's
// queries answered by `automation`.
void AttachPage(Engine& engine, EngineHost& automation);
// Tells a player who started the game from a desktop icon why it will not start (stderr is out
// of sight there): a message box, when a display is there to show one. Nothing in the browser,
// whose page says it already.
void ShowStartFailure(const char* message);

}  // namespace host
}  // namespace cs
