#pragma once
// The content check behind start-up and `cardsmith validate-content`.
#include <filesystem>

#include "catalogue/content_loader.h"

namespace cs {

// Checks the catalogue under contentDir (the folder holding catalogue/ and art/): JSON that parses,
// field types, unique ids, the plain effect and background 0, every skill, material and record
// reference present, bundles naming an existing item, recipes agreeing with usage lists, asset
// references inside the content folder, shaders present. One issue per violation; never throws for bad
// content.
LoadReport ValidateContent(const std::filesystem::path& contentDir,
                                 const ValidationOptions& options = {});

}  // namespace cs
