#pragma once
// The check of the screens' files for `cardsmith validate-content`: every scene and template is
// built headless on an engine set up as a run sets it up, and every state machine the scenes hold
// has what each action of its graph names resolved where it sits. The loaders' own problems are
// reported as they give them; every fault is reported, not only the first.
#include <filesystem>

#include "platform/data/load_report.h"

namespace cs {

// Every file of content/templates, content/scenes and content/graphs. Takes a catalogue that
// loads (the scenes' managers read it); reports nothing more when it does not.
LoadReport CheckScreens(const std::filesystem::path& contentDir);

}  // namespace cs
