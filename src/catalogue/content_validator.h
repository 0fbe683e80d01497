#pragma once
// The content check behind start-up and `cardsmith validate-content`.
#include <filesystem>

#include "catalogue/content_loader.h"

namespace cs {

class Catalogue;

// What the card maker cannot work without, on a catalogue however it was made: the plain effect and
// background 0, every illustration a monster record, every skill a monster lists in the skill list.
LoadReport ValidateForCardMaker(const Catalogue& catalogue);

// Checks the catalogue under contentDir (the folder holding catalogue/ and art/): JSON that parses,
// field types, unique ids, the plain effect and background 0, every skill, material and record
// reference present, bundles naming an existing item, recipes agreeing with usage lists, asset
// references inside the content folder, shaders present. One issue per violation; never throws for bad
// content.
LoadReport ValidateContent(const std::filesystem::path& contentDir, const ValidationOptions& options = {});

}  // namespace cs
