// State-machine graph files: any text either gives a graph whose every state, transition and
// start index is in range, or problems and no graph.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/fsm/flow_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (cs::fuzz::SilenceLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cs::FlowGraphParse parse = cs::ParseFlowGraphText(text, "graphs/fuzz.json");
    if (!parse.graph) {
        if (parse.problems.ok()) std::abort();  // refused without saying why
        return 0;
    }
    const cs::FlowGraph& g = *parse.graph;
    const int states = static_cast<int>(g.states.size());
    if (g.start < 0 || g.start >= states) std::abort();
    for (const cs::FlowState& s : g.states) {
        for (const cs::FlowTransition& t : s.transitions)
            if (t.target < 0 || t.target >= states) std::abort();
        for (const cs::FlowTransition& t : s.transitions) (void)g.Target(g.FindState(s.name), t.event);
    }
    for (const cs::FlowTransition& t : g.global)
        if (t.target < 0 || t.target >= states) std::abort();
    return 0;
}
