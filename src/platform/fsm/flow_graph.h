#pragma once
// A state-machine graph as content files describe it (content/graphs/<name>.json):
//
//   {
//     "start": "Main",
//     "variables": { "Diff": 0 },
//     "resetOnDisable": true,                       // optional, default true
//     "global": { "Touch_main": "Main" },           // taken in every state
//     "groups": {                                   // objects shown one member at a time
//       "screens": { "Main": ["/MainCards", "/Canvas/Main"], "Cardpack": "/Canvas/Cardpack" },
//       "hints": ["Packs", "Opening"]               // a list: each path is its own member
//     },
//     "states": {
//       "Main": {
//         "actions": [
//           { "hide": ["/Canvas/Cardpack", "/Canvas/Sell"] },
//           { "show": "/Canvas/Main" },
//           { "showOnly": "Main", "group": "screens" },  // hides the other members, then shows it
//           { "hideGroup": "hints" },                // hides every member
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

enum class FlowActionKind {
    Call,
    Routine,
    Show,
    Hide,
    Enable,
    Disable,
    Send,
    Wait,
    Set,
    Test,
    ShowOnly,
    HideGroup
};
enum class FlowCompare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// "call", "routine", "show", ...: the action's name as graph files write it.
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
    std::string groupName;  // showOnly / hideGroup: the group as the file names it
    int group = -1;         // showOnly / hideGroup: index into FlowGraph::groups
    int member = -1;        // showOnly: index into the group's members
};

// Objects of which one member at a time is shown (the screens of a menu, the hints of a tour).
struct FlowGroup {
    struct Member {
        std::string name;
        std::vector<std::string> paths;
    };
    std::string name;
    std::vector<Member> members;

    int FindMember(const std::string& member) const;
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
    std::vector<FlowGroup> groups;
    std::vector<std::pair<std::string, int>> variables;  // name, initial value
    int start = -1;
    bool resetOnDisable = true;

    // The index of the state named `name`; -1 if none.
    int FindState(const std::string& name) const;
    int FindGroup(const std::string& name) const;
    // The state the event leads to from state (its own transitions first, then global); -1 if none.
    int Target(int state, const std::string& event) const;
    // Whether the graph declares the integer variable `name`.
    bool HasVariable(const std::string& name) const;
    // Whether some state (or the global table) leads anywhere on the event.
    bool TakesEvent(const std::string& event) const;
};

struct FlowGraphParse {
    std::shared_ptr<FlowGraph> graph;  // null when there were problems
    LoadReport problems;               // "<source>: states.S.actions[1]: target: rule: reason"
};

// Reads a graph document; every problem is in the report and the graph is null when there is any.
FlowGraphParse ParseFlowGraph(const Json& json, const std::string& source);
// The same for the text of a graph file (parse errors reported too).
FlowGraphParse ParseFlowGraphText(const std::string& text, const std::string& source);

// The field tables of the graph files (the graph, a state, each kind of action), for the content
// field reference.
std::vector<const RecordSchema*> FlowGraphRecords();

}  // namespace cs
