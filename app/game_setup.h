#pragma once
// What every run gives the engine before its first scene: the content, read once, and the
// services and types the scenes rely on.
#include <optional>
#include <string>

#include "app_options.h"
#include "catalogue/catalogue.h"

namespace cs {

class Engine;

// Reads and checks the catalogue; nullopt after printing its problems when it is broken.
std::optional<Catalogue> LoadGameContent(const std::string& contentDir);

// Installs the save store the options name, the time scale, every component type, the catalogue
// (moved into the engine: the one copy every repository reads) and the scene files. False,
// after saying so, when another run holds the save: the run must end, having written nothing.
[[nodiscard]] bool SetUpEngine(Engine& engine, const AppOptions& options, Catalogue&& catalogue);

// The line a run prints when another holds its save.
void SayTheSaveIsInUse(const std::string& savePath);

// Installs the advertising and analytics stand-ins from the content's advertising file, changed
// by --ads and --analytics; headless runs replay exactly and close ads by themselves. Returns 0,
// or the exit code after printing why (a wrong flag, a broken advertising file).
int SetUpAds(Engine& engine, const AppOptions& options, std::uint64_t seed, bool headless);

// The game's start scene: the persistent managers, the analytics start-up and the loading
// overlay's request for the main menu.
inline constexpr const char* kStartSceneName = "Start";

// The scene the run opens: the one named, or the start scene.
std::string StartScene(const AppOptions& options);

}  // namespace cs
