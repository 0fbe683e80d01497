#pragma once
// A state-machine graph as content files describe it (content/graphs/<name>.json):
//
//   {
//     "start": "Main",
//     "variables": { "Diff": 0 },
//     "resetOnDisable": true,                       // optional, default true
//     "global": { "Touch_main": "Main" },           // taken in every state
//     "states": {
//       "Main": {
//         "actions": [
//           { "hide": ["/Canvas/Cardpack", "/Canvas/Sell"] },
//           { "show": "/Canvas/Main" },
//           { "call": "SettingMainCards" },          // a game operation, "args": [...], "target": path
//           { "routine": "ShowThisCardPrice" },      // a game routine, same keys
//           { "enable": "Button", "target": "Panel/Ok" },   // "disable" likewise
//           { "send": "Opened" },                    // to this machine; "to": path for another one
//           { "wait": 2.0, "realtime": true, "send": "Timeout" },
//           { "set": "Count", "value": 0 },          // or "add": 1
//           { "test": "Diff", "op": ">", "value": 0, "send": "Gain", "else": "Loss" }
//         ],
//         "on": { "Touch_Cardpack": "Cardpack" }
//       }
//     }
//   }
//
// Object paths: relative to the machine's object ("Panel/Ok", "../Sibling", "." itself) or
// absolute from a scene root ("/Canvas/Panel").
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json.h"
#include "platform/data/record_schema.h"

namespace cs {

enum class FlowActionKind { Call, Routine, Show, Hide, Enable, Disable, Send, Wait, Set, Test };
enum class FlowCompare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

const char* FlowActionName(FlowActionKind kind);

struct FlowAction {
    FlowActionKind kind = FlowActionKind::Call;
    std::string name;                  // operation, routine, component type, event (send) or variable
    std::vector<std::string> paths;    // show / hide
    std::string target;                // object path for call, routine, enable/disable, send ("to")
    std::shared_ptr<const Json> args;  // call / routine: the "args" list; null when none is given
    float seconds = 0;                 // wait
    bool realtime = false;             // wait
    std::string event, elseEvent;      // sent after a wait / by a test
    int value = 0;                     // set / test
    std::string valueVariable;         // test against another variable
    bool add = false;                  // set: add value instead of assigning it
    FlowCompare compare = FlowCompare::Equal;
};

struct FlowTransition {
    std::string event;
    int target = -1;
};

struct FlowState {
    std::string name;
    std::vector<FlowAction> actions;
    std::vector<FlowTransition> transitions;
};

struct FlowGraph {
    std::string source;  // file name, for messages
    std::vector<FlowState> states;
    std::vector<FlowTransition> global;
    std::vector<std::pair<std::string, int>> variables;  // name, initial value
    int start = -1;
    bool resetOnDisable = true;

    int FindState(const std::string& name) const;
    // The state the event leads to from state (its own transitions first, then global); -1 if none.
    int Target(int state, const std::string& event) const;
    bool HasVariable(const std::string& name) const;
    // Whether some state (or the global table) leads anywhere on the event.
    bool TakesEvent(const std::string& event) const;
};

struct FlowGraphParse {
    std::shared_ptr<FlowGraph> graph;  // null when there were problems
    LoadReport problems;               // "<source>: states.S.actions[1]: target: rule: reason"
};

FlowGraphParse ParseFlowGraph(const Json& json, const std::string& source);
FlowGraphParse ParseFlowGraphText(const std::string& text, const std::string& source);

// The field tables of the graph files (the graph, a state, each kind of action), for the content
// field reference.
std::vector<const RecordSchema*> FlowGraphRecords();

}  // namespace cs
