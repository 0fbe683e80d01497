#pragma once
// A state machine for tests that remembers the events it was sent: its graph has one state per
// event name, which every event leads to from anywhere.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/fsm/flow_graph.h"
#include "platform/fsm/flow_state_machine.h"

namespace cs::testing {

// A machine whose graph has one state per event it may be sent; `events` lists them in order.
inline FlowStateMachine& RecordingMachine(GameObject& go, const std::vector<std::string>& names,
                                          std::vector<std::string>& events) {
    std::string global, states = "\"Idle\": {}";
    for (const std::string& n : names) {
        global += (global.empty() ? "" : ", ") + ("\"" + n + "\": \"" + n + "\"");
        states += ", \"" + n + "\": {}";
    }
    auto parsed = ParseFlowGraphText(
        "{\"start\": \"Idle\", \"global\": {" + global + "}, \"states\": {" + states + "}}", "recording");
    auto& machine = go.AddComponent<FlowStateMachine>();
    machine.SetGraph(parsed.graph);
    machine.stateEntered.Subscribe([&events](FlowStateMachine&, const std::string& state) {
        if (state != "Idle") events.push_back(state);
    });
    return machine;
}

}  // namespace cs::testing
