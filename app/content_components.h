#pragma once
// Makes every component type known to scene and template files: the engine layer's (render,
// interface, animation, state machines), the game's and the showcase's. Call before
// InstallSceneFiles, which also installs the content asset kinds these registrations add.
namespace cs {

void RegisterContentComponents();

}  // namespace cs
