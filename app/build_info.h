#pragma once
// What this executable knows about its own build and where it was put.
#include <filesystem>
#include <string>

namespace cs {

// The version, e.g. "0.1.0 (v0.1.0-3-gabc1234)": the project's, and the commit when known.
const char* BuildVersion();

// The content folder to use without --content: the one installed beside the executable
// (<prefix>/share/cardsmith/content), else the source tree's for a run from the build tree.
// Both are looked up relative to the executable, so a moved or installed game finds its own.
std::filesystem::path DefaultContentDir();

}  // namespace cs
