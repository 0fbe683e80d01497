/*
 * Turns a graph's asset name into a parsed graph, either directly with a full problem report or
 * through the asset registry, which gets the graph alone. Read failures and parse problems share
 * one report, so callers test a single place.
 */
#include "platform/fsm/flow_graph_loader.h"

#include "platform/core/log.h"

namespace cs {

FlowGraphParse LoadFlowGraphFile(const std::filesystem::path& contentDir, const std::string& name) {
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    std::string why;
    auto text = ReadContentFile(contentDir, file, &why);
    if (!text) {
        FlowGraphParse out;
        out.problems.Add(file, "", "missing-file", why);
        return out;
    }
    return ParseFlowGraphText(*text, file);
}

void InstallFlowGraphLoader(AssetRegistry& assets, std::filesystem::path contentDir) {
    // The lambda owns its copy of the directory, since it runs long after this call returns.
    assets.SetLoader<FlowGraph>(
        [dir = std::move(contentDir)](const std::string& name) -> std::shared_ptr<FlowGraph> {
            FlowGraphParse p = LoadFlowGraphFile(dir, name);
            if (!p.problems.ok()) {
                Log::Error("Flow graph \"" + name + "\" cannot be loaded:");
                p.problems.LogErrors();
            }
            return p.graph;
        });
}

}  // namespace cs
