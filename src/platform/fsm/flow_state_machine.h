#pragma once
// A state machine driving a screen's flow from a graph file (see flow_graph.h).
//
// The machine loads its graph (field `graph`, an asset name such as "graphs/main_menu") when it
// wakes, and enters its start state in Start, once every component of the scene is awake.
// Entering a state runs its actions in order; a wait pauses them and they go on after it.
// Events sent while actions run (by the actions themselves or by the game operations they
// call) are queued and handled, in order, once the actions have run or reached a wait. Events
// sent before the start are handled right after it. An event no transition takes is ignored
// (traced in the log at debug level). Leaving a state cancels its pending wait.
//
// Disabled, the machine ignores events; with the graph's "resetOnDisable" (the default) it
// starts over from its start state when enabled again. Variables keep their values.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/data/load_report.h"
#include "platform/fsm/flow_graph.h"
#include "platform/fsm/flow_operations.h"

namespace cs {

class FlowStateMachine : public Component {
  public:
    // Transitions one event can set off before the frame goes on: beyond them the graph loops.
    static constexpr int kMaxTransitionsAtOnce = 1000;
    // The graph's asset name; read when the machine wakes (data files set it).
    std::string graph;

    // Loads another graph by name (or takes one directly); the machine restarts on it if it
    // had already started. False, with the reasons logged, when the graph cannot be used.
    bool SetGraph(const std::string& name);
    // Takes a graph already loaded (tests, tools).
    bool SetGraph(std::shared_ptr<const FlowGraph> g);
    // The graph it runs; null when none could be used.
    const FlowGraph* graphData() const { return graph_.get(); }

    // The operations this machine's graph may call, bound by the components that serve it.
    FlowOperations& operations() { return own_; }

    // Queues `name` and runs the transitions it sets off now; before the start it waits, while stopped it is
    // dropped.
    void SendEvent(const std::string& name);
    // The active state's name; empty before the start, while stopped or without a usable graph.
    const std::string& ActiveStateName() const;
    // Whether it runs a graph (started, enabled, not stopped).
    bool IsRunning() const { return running_; }

    // Whether the graph has the integer variable `name`.
    bool HasInt(const std::string& name) const;
    int GetInt(const std::string& name) const;  // 0 (with a warning) for an unknown variable
    // Sets variable `name`; an unknown one is dropped with a warning.
    void SetInt(const std::string& name, int value);

    // (machine, state name) after a state has been entered, before its actions run.
    Event<FlowStateMachine&, const std::string&> stateEntered;

    // A path relative to this machine's object, or absolute ("/Root/Child"); null if nothing is there.
    GameObject* ResolvePath(const std::string& path) const;

    // Resolves what every action of every state names, as running it would, without running any:
    // operations and routines (and the component each runs on), object paths, component types,
    // the machines events are sent to and that some state of theirs takes each event. One problem
    // per fault, in the graph's file; nothing when no graph is loaded.
    void CheckWiring(LoadReport& report) const;
    // "FlowStateMachine on <path> (<graph file>)" for messages.
    std::string Describe() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Wait {
        bool active = false;
        bool realtime = false;
        double until = 0;
        std::string then;
        size_t resumeAt = 0;
    };
    bool Begin();  // checks operation names; enters the start state
    void Enter(int state);
    void RunActions(size_t from);
    // Runs one action; false when the state's actions must stop (wait, state left, stopped).
    bool RunAction(const FlowAction& a, size_t index);
    void ProcessQueue();
    // Shows or hides the objects at paths for action a; false once that left the state (the
    // machine was hidden, say).
    bool SetActive(const FlowAction& a, size_t index, const std::vector<std::string>& paths, bool active,
                   unsigned long long serial);
    void Stop();
    void ActionError(const FlowAction& a, size_t index, const std::string& reason) const;
    const FlowOperations::Entry* FindOperation(const std::string& name) const;
    // Why a call or routine action cannot start on this machine's tables; empty when it can.
    std::string OperationProblem(const FlowAction& a) const;
    int* Variable(const std::string& name);

    std::shared_ptr<const FlowGraph> graph_;
    FlowOperations own_;
    std::vector<std::pair<std::string, int>> variables_;
    std::deque<std::string> queue_;
    Wait wait_;
    int state_ = -1;
    unsigned long long serial_ = 0;  // bumped on every entry and stop: stale action runs end
    bool running_ = false;
    bool started_ = false;  // Start has run
    bool failed_ = false;   // the graph was refused
    bool processing_ = false;
    bool awake_ = false;
};

// Registers FlowStateMachine with the scene-file component table (field "graph"; the method
// "SendEvent", so that buttons in data can send events) and graph files as a content asset
// kind, so that InstallSceneFiles also installs the graph loader.
void RegisterFlowComponents();

}  // namespace cs
