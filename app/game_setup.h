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
// (moved into the engine: the one copy every repository reads) and the scene files.
void SetUpEngine(Engine& engine, const AppOptions& options, Catalogue&& catalogue);

// The scene the run opens: the one named, or the renderer showcase.
std::string StartScene(const AppOptions& options);

}  // namespace cs
