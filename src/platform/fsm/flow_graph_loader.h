#pragma once
// Graph files as engine assets: assets.Find<FlowGraph>("graphs/main_menu") reads
// <contentDir>/graphs/main_menu.json on first use. A file that is missing or broken is logged
// (file, state, action, rule and reason for every problem) and yields no graph.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/fsm/flow_graph.h"

namespace cs {

// Makes assets.Find<FlowGraph>(name) read graphs from `contentDir` (see above).
void InstallFlowGraphLoader(AssetRegistry& assets, std::filesystem::path contentDir);

// Reads one graph file by asset name; errors as ParseFlowGraph gives them.
FlowGraphParse LoadFlowGraphFile(const std::filesystem::path& contentDir, const std::string& name);

}  // namespace cs
