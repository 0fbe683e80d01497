#include "platform/fsm/flow_graph_loader.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/data/content_path.h"

namespace cs {

FlowGraphParse LoadFlowGraphFile(const std::filesystem::path& contentDir, const std::string& name) {
    FlowGraphParse out;
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    std::string why;
    auto path = ResolveContentPath(contentDir, file, &why);
    if (!path) {
        out.errors.push_back(file + ": " + why);
        return out;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        out.errors.push_back(file + ": no such graph file in " + contentDir.string());
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseFlowGraphText(text.str(), file);
}

void InstallFlowGraphLoader(AssetRegistry& assets, std::filesystem::path contentDir) {
    assets.SetLoader<FlowGraph>([dir = std::move(contentDir)](const std::string& name) -> std::shared_ptr<FlowGraph> {
        FlowGraphParse p = LoadFlowGraphFile(dir, name);
        for (const std::string& e : p.errors) Log::Error("Flow graph load error: " + e);
        return p.graph;
    });
}

}  // namespace cs
