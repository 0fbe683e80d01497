/*
 * Runs a graph's states on live game objects: an event picks a transition, entering its target
 * runs that state's actions, and a wait leaves the rest of them to Update. SendEvent puts events
 * in queue_ and ProcessQueue takes them out one at a time; processing_ keeps that loop from
 * nesting, so an event sent by an action waits until the action list stops. serial_ grows on each
 * entry and stop, and a running list compares it with its own copy to learn that its state is
 * gone. Begin refuses a graph with unusable operation names before any state is entered.
 */
#include "platform/fsm/flow_state_machine.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_graph_loader.h"

namespace cs {
namespace {
constexpr double kWaitEpsilon = 1e-6;  // float frame times summed: see the tween engine

bool Compare(FlowCompare op, int a, int b) {
    switch (op) {
        case FlowCompare::Equal:
            return a == b;
        case FlowCompare::NotEqual:
            return a != b;
        case FlowCompare::Less:
            return a < b;
        case FlowCompare::LessEqual:
            return a <= b;
        case FlowCompare::Greater:
            return a > b;
        case FlowCompare::GreaterEqual:
            return a >= b;
    }
    // Reached only by a value outside the enumerators; it counts as a failed comparison.
    return false;
}
// "states.Main.actions[1]: call": where a problem of an action is reported, as the graph's reader
// reports it.
std::string ActionLocation(const FlowState& s, size_t index, const FlowAction& a) {
    return "states." + s.name + ".actions[" + std::to_string(index) + "]: " + FlowActionName(a.kind);
}

// The component an enable or disable action names: by its registered type, else by its own name.
Component* NamedComponent(GameObject& go, const std::string& type) {
    // A registered type without a find function, or one that finds nothing on the object, falls
    // through to the name search, which takes the first component whose TypeName matches.
    if (const ComponentType* t = ComponentRegistry::Global().Find(type); t && t->find)
        if (Component* c = t->find(go)) return c;
    for (size_t i = 0; i < go.componentCount(); ++i)
        if (go.component(i)->TypeName() == type) return go.component(i);
    return nullptr;
}
}  // namespace

std::string FlowStateMachine::Describe() const {
    std::string s = "FlowStateMachine on " + gameObject().Path();
    if (graph_) s += " (" + graph_->source + ")";
    return s;
}

// A failed load also stops the graph that was running, so the machine never goes on with a graph
// other than the one `graph` names. failed_ then keeps Start and OnEnable from beginning.
bool FlowStateMachine::SetGraph(const std::string& name) {
    graph = name;
    std::shared_ptr<FlowGraph> g = engine().assets().Find<FlowGraph>(name);
    if (!g) {
        Stop();
        graph_.reset();
        failed_ = true;
        Log::Error(Describe() + ": graph '" + name + "' could not be loaded");
        return false;
    }
    return SetGraph(std::shared_ptr<const FlowGraph>(std::move(g)));
}

// Stop comes first because state_ is an index into the old graph. It also empties the queue, so
// events still waiting for Start are dropped with the old graph. Before Start the result only says
// that a graph was taken; afterwards, on an enabled machine, it is Begin's verdict on the
// operation names.
bool FlowStateMachine::SetGraph(std::shared_ptr<const FlowGraph> g) {
    Stop();
    graph_ = std::move(g);
    failed_ = !graph_;
    // Variables go back to the graph's initial values here and nowhere else, which is why they
    // survive a disable and a restart on the same graph.
    variables_ = graph_ ? graph_->variables : decltype(variables_){};
    if (!graph_) return false;
    if (started_ && isActiveAndEnabled()) return Begin();
    return true;
}

void FlowStateMachine::Awake() {
    awake_ = true;
    // A graph set directly before waking wins over the asset name.
    if (!graph_ && !graph.empty()) SetGraph(graph);
}

void FlowStateMachine::Start() {
    started_ = true;
    if (!graph_) {
        if (graph.empty()) Log::Warning(Describe() + ": no graph is assigned");
        // Without a graph nothing would ever take the events that gathered before the start.
        queue_.clear();
        return;
    }
    if (!failed_ && !running_) Begin();
}

void FlowStateMachine::OnEnable() {
    // started_ holds back an enable that comes before Start, when other components may not have
    // bound their operations yet. running_ is still true here when the graph does not reset on
    // disable, and the machine then stays in its state.
    if (started_ && graph_ && !failed_ && !running_) Begin();
}

void FlowStateMachine::OnDisable() {
    // Waiting events are dropped in both cases. Without the reset, state_ and wait_ are kept, and
    // since a wait stores an end time and no remaining time, a scaled wait of 2 seconds begun at
    // 10 still ends at 12, however long the machine was disabled in between.
    queue_.clear();
    if (!graph_ || graph_->resetOnDisable) Stop();
}

void FlowStateMachine::Stop() {
    running_ = false;
    state_ = -1;
    wait_ = {};
    queue_.clear();
    // An action list may be on the call stack when this runs, for example when an action hides the
    // machine's object; the new serial makes it end after the current action.
    ++serial_;
}

const FlowOperations::Entry* FlowStateMachine::FindOperation(const std::string& name) const {
    // The first table that has the name decides, whatever kind the entry is. A routine bound here
    // under a name hides an engine operation of the same name, and a call action using it is then
    // refused.
    if (const auto* e = own_.Find(name)) return e;
    if (const auto* global = engine().FindService<FlowOperations>()) return global->Find(name);
    return nullptr;
}

std::string FlowStateMachine::OperationProblem(const FlowAction& a) const {
    const auto* e = FindOperation(a.name);
    if (!e)
        return std::string("unknown ") + (a.kind == FlowActionKind::Call ? "operation" : "routine") + " '" +
               a.name + "'";
    // An entry holds either run or routine, and calling an empty std::function throws, so the kind
    // of the action must match the one that is set.
    if (a.kind == FlowActionKind::Call && !e->run)
        return "'" + a.name + "' is a routine: start it with a routine action";
    if (a.kind == FlowActionKind::Routine && !e->routine)
        return "'" + a.name + "' is an operation, not a routine";
    return {};
}

// Looks at the actions of all states, not just the start state, so that a bad name deep in the
// graph shows at once and not when a player gets there. Objects and owners are not looked up here;
// RunAction does that when the action runs. After a refusal failed_ stays set until SetGraph takes
// a graph again.
bool FlowStateMachine::Begin() {
    LoadReport problems;
    for (const FlowState& s : graph_->states)
        for (size_t i = 0; i < s.actions.size(); ++i) {
            const FlowAction& a = s.actions[i];
            if (a.kind != FlowActionKind::Call && a.kind != FlowActionKind::Routine) continue;
            if (std::string why = OperationProblem(a); !why.empty())
                problems.Add(graph_->source, ActionLocation(s, i, a), "unknown-operation", std::move(why));
        }
    if (!problems.ok()) {
        problems.LogErrors();
        Log::Error(Describe() + ": not started: its graph names what the game does not offer");
        failed_ = true;
        queue_.clear();
        return false;
    }
    running_ = true;
    // An action may call SetGraph and land here while an outer loop is working. processing_ is
    // then already true and must stay so: the outer loop handles the events sent by the new start
    // state once the stack has unwound.
    const bool outer = !processing_;
    processing_ = true;
    Enter(graph_->start);
    if (outer) {
        processing_ = false;
        ProcessQueue();
    }
    // True means the graph was accepted; the actions and events just handled may already have
    // stopped the machine again.
    return true;
}

void FlowStateMachine::Enter(int state) {
    wait_ = {};
    ++serial_;
    state_ = state;
    // Copied after the increment and before the listeners run. If serial_ becomes 8 here and a
    // listener stops the machine or swaps the graph, it is 9 or more on return, and the actions of
    // this state are skipped.
    const unsigned long long mine = serial_;
    const std::string& name = graph_->states[state].name;
    Log::Debug(Describe() + ": state '" + name + "'");
    stateEntered.Invoke(*this, name);
    if (serial_ == mine && running_) RunActions(0);
}

// Runs actions from index `from`: 0 on entry, or the one after a wait. Callers set processing_
// first, so that events sent on the way are queued and no transition happens in the middle of the
// list.
void FlowStateMachine::RunActions(size_t from) {
    const unsigned long long mine = serial_;
    const std::shared_ptr<const FlowGraph> g = graph_;  // an action may swap the graph
    const std::vector<FlowAction>& actions = g->states[state_].actions;
    for (size_t i = from; i < actions.size(); ++i) {
        if (!RunAction(actions[i], i)) return;
        // An action can stop the machine or restart it on another graph and still return true, so
        // the serial is compared after each one. running_ alone would miss a restart, which leaves
        // it true.
        if (serial_ != mine || !running_) return;
    }
}

void FlowStateMachine::ProcessQueue() {
    // A nested call leaves the event to the loop already running, which tests the queue again
    // after each entry.
    if (processing_) return;
    processing_ = true;
    int transitions = 0;
    // Tested again on each turn, because the state just entered may have stopped or disabled the
    // machine.
    while (!queue_.empty() && running_ && isActiveAndEnabled()) {
        // Taken out of the queue before Enter, which may clear the queue or add to it.
        const std::string event = std::move(queue_.front());
        queue_.pop_front();
        // The event is matched against the state active now, not the one active when it was sent.
        // If a state sends A and then B, and A leads elsewhere, B is looked up in the new state.
        const int target = graph_->Target(state_, event);
        if (target < 0) {
            Log::Debug(Describe() + ": event '" + event + "' ignored in state '" +
                       graph_->states[state_].name + "'");
            continue;
        }
        // States whose entries answer each other at once would go round for ever in this frame.
        if (++transitions > kMaxTransitionsAtOnce) {
            Log::Error(fmt::format(
                "{}: more than {} transitions without a frame between them (the graph goes "
                "round at '{}' on '{}'); the {} waiting event(s) are dropped",
                Describe(), kMaxTransitionsAtOnce, graph_->states[state_].name, event, queue_.size() + 1));
            queue_.clear();
            break;
        }
        Log::Debug(Describe() + ": event '" + event + "' in state '" + graph_->states[state_].name + "'");
        Enter(target);
    }
    processing_ = false;
}

void FlowStateMachine::SendEvent(const std::string& name) {
    // After a refused graph there is no start to wait for, so the event falls through and is
    // ignored below.
    if (!started_ && !failed_) {
        queue_.push_back(name);  // handled right after the start
        return;
    }
    if (!running_ || !isActiveAndEnabled()) {
        Log::Debug(Describe() + ": event '" + name + "' ignored: the machine is not running");
        return;
    }
    queue_.push_back(name);
    ProcessQueue();
}

void FlowStateMachine::Update() {
    if (!running_ || !wait_.active) return;
    const Time& t = engine().time();
    const double now = wait_.realtime ? t.unscaledTimeAsDouble() : t.timeAsDouble();
    // Summed frame times can land just short of the end: with until at 10.5 and now at 10.4999995,
    // the sum is 10.5000005 and the wait ends in this frame instead of the next.
    if (now + kWaitEpsilon < wait_.until) return;
    // wait_ is cleared before the actions go on, because they may reach another wait and fill it
    // again.
    Wait w = std::move(wait_);
    wait_ = {};
    const bool outer = !processing_;
    processing_ = true;
    // Queued ahead of the resumed actions, so it is handled before any event they send, yet only
    // after they have finished or reached another wait. If its transition leaves the state, Enter
    // cancels that new wait.
    if (!w.then.empty()) queue_.push_back(w.then);
    RunActions(w.resumeAt);
    if (outer) {
        processing_ = false;
        ProcessQueue();
    }
}

const std::string& FlowStateMachine::ActiveStateName() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return running_ && state_ >= 0 ? graph_->states[state_].name : none;
}

// The pointer points into variables_ and is good only until SetGraph replaces the list.
int* FlowStateMachine::Variable(const std::string& name) {
    for (auto& [n, v] : variables_)
        if (n == name) return &v;
    return nullptr;
}

bool FlowStateMachine::HasInt(const std::string& name) const {
    for (auto& [n, v] : variables_)
        if (n == name) return true;
    return false;
}

int FlowStateMachine::GetInt(const std::string& name) const {
    for (auto& [n, v] : variables_)
        if (n == name) return v;
    Log::Warning(Describe() + " has no integer variable '" + name + "'");
    return 0;
}

void FlowStateMachine::SetInt(const std::string& name, int value) {
    if (int* v = Variable(name))
        *v = value;
    else
        Log::Warning(Describe() + " has no integer variable '" + name + "': the value " +
                     std::to_string(value) + " is dropped");
}

// Walks one name at a time from the machine's object: "../Shop/Buy" goes to the parent, then to
// Shop, then to Buy. Empty and "." parts stay where they are, and a step that finds nothing ends
// the walk with null.
GameObject* FlowStateMachine::ResolvePath(const std::string& path) const {
    if (path.empty() || path == ".") return &gameObject();
    if (path.front() == '/') return engine().FindObject(path);
    GameObject* g = &gameObject();
    size_t pos = 0;
    // pos may equal the length: after "Shop/" it is 5 of 5, the last part is empty, and the result
    // is Shop itself.
    while (g && pos <= path.size()) {
        const size_t slash = path.find('/', pos);
        const std::string part =
            path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..")
            g = g->parent();
        else if (!part.empty() && part != ".")
            g = g->Find(part);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return g;
}

// Call it only while the action's own state is active: it reads the name through state_, which
// Stop sets to -1.
void FlowStateMachine::ActionError(const FlowAction& a, size_t index, const std::string& reason) const {
    Log::Error(Describe() + ": " + ActionLocation(graph_->states[state_], index, a) + ": " + reason);
}

// A failed action is logged and still returns true, so one missing object does not keep the rest
// of the state from running.
bool FlowStateMachine::RunAction(const FlowAction& a, size_t index) {
    const unsigned long long mine = serial_;
    auto objectAt = [&](const std::string& path) -> GameObject* {
        GameObject* go = ResolvePath(path);
        if (!go) ActionError(a, index, "no object at '" + path + "'");
        return go;
    };
    switch (a.kind) {
        case FlowActionKind::Call:
        case FlowActionKind::Routine: {
            // Looked up again although Begin checked it, since the name may have been unbound or
            // bound anew since then.
            const auto* e = FindOperation(a.name);
            if (!e || (a.kind == FlowActionKind::Call ? !e->run : !e->routine)) {
                ActionError(a, index, "'" + a.name + "' is no longer bound");
                return true;
            }
            GameObject* target = objectAt(a.target);
            if (!target) return true;
            // FlowCall holds a reference to its arguments, so the empty list has to outlive this
            // block.
            static const Json kNoArgs = Json::array();
            const FlowCall call{*this, *target, a.args ? *a.args : kNoArgs};
            // Without an owner resolver a routine starts on the machine itself. For a plain
            // operation the host is not used further; finding it only proves that the component is
            // there.
            Component* host = this;
            if (e->owner) {
                std::string why;
                host = e->owner(call, &why);
                if (!host) {
                    ActionError(a, index, "'" + a.name + "' cannot run: " + why);
                    return true;
                }
            }
            if (a.kind == FlowActionKind::Call)
                e->run(call);
            else
                host->StartRoutine(e->routine(call));
            return true;
        }
        case FlowActionKind::Show:
        case FlowActionKind::Hide:
            return SetActive(a, index, a.paths, a.kind == FlowActionKind::Show, mine);
        case FlowActionKind::ShowOnly:
        case FlowActionKind::HideGroup: {
            // Others first, so the shown member never shares the screen with the one it replaces.
            const std::shared_ptr<const FlowGraph> g = graph_;  // hiding this machine may stop it
            // In a group of three with member 1 chosen, members 0 and 2 are hidden and then 1 is
            // shown, so an object listed under both 0 and 1 ends up visible. A negative member
            // hides the whole group and shows nothing.
            const FlowGroup& group = g->groups[a.group];
            for (size_t m = 0; m < group.members.size(); ++m)
                if (static_cast<int>(m) != a.member &&
                    !SetActive(a, index, group.members[m].paths, false, mine))
                    return false;
            return a.member < 0 || SetActive(a, index, group.members[a.member].paths, true, mine);
        }
        case FlowActionKind::Enable:
        case FlowActionKind::Disable: {
            GameObject* go = objectAt(a.target);
            if (!go) return true;
            Component* c = NamedComponent(*go, a.name);
            if (!c) {
                ActionError(a, index, "no " + a.name + " on " + go->Path());
                return true;
            }
            // This may disable the machine itself. Returning true is still right, as RunActions
            // then sees the changed serial or carries on if the graph does not reset.
            c->SetEnabled(a.kind == FlowActionKind::Enable);
            return true;
        }
        case FlowActionKind::Send: {
            if (a.target.empty()) {
                SendEvent(a.name);
                return true;
            }
            GameObject* go = objectAt(a.target);
            if (!go) return true;
            auto* other = go->GetComponent<FlowStateMachine>();
            if (!other) {
                ActionError(a, index, "no FlowStateMachine on " + go->Path());
                return true;
            }
            // Another machine that is running and idle makes its transitions inside this call,
            // before the next action here. If the path leads back to this machine, the event is
            // queued like any other.
            other->SendEvent(a.name);
            return true;
        }
        case FlowActionKind::Wait: {
            const Time& t = engine().time();
            wait_.active = true;
            wait_.realtime = a.realtime;
            // The end is an absolute time on the chosen clock, and Update must compare it with the
            // same clock; realtime is stored for that.
            wait_.until = (a.realtime ? t.unscaledTimeAsDouble() : t.timeAsDouble()) + a.seconds;
            wait_.then = a.event;
            // A wait at index 2 resumes at 3. If it was the last action, the resumed loop has
            // nothing to run and only the event in `then` remains.
            wait_.resumeAt = index + 1;
            return false;
        }
        case FlowActionKind::Set: {
            // With add set, 2147483647 plus 1 gives -2147483648.
            int* v = Variable(a.name);
            if (!v) return true;
            // Adding wraps around like the game's 32-bit integers instead of overflowing.
            *v = a.add ? static_cast<int>(static_cast<unsigned>(*v) + static_cast<unsigned>(a.value))
                       : a.value;
            return true;
        }
        case FlowActionKind::Test: {
            const int* lhs = Variable(a.name);
            // The right side is the literal value unless a variable is named. With 5 on the left,
            // Greater and a value of 3, Compare(5, 3) holds and a.event is sent; with 2 on the
            // left it is a.elseEvent. An empty name on the chosen side sends nothing.
            const int* rhs = a.valueVariable.empty() ? &a.value : Variable(a.valueVariable);
            if (!lhs || !rhs) return true;
            const std::string& event = Compare(a.compare, *lhs, *rhs) ? a.event : a.elseEvent;
            if (!event.empty()) SendEvent(event);
            return true;
        }
    }
    return true;
}

bool FlowStateMachine::SetActive(const FlowAction& a, size_t index, const std::vector<std::string>& paths,
                                 bool active, unsigned long long serial) {
    for (const std::string& p : paths) {
        if (GameObject* go = ResolvePath(p))
            go->SetActive(active);
        else
            ActionError(a, index, "no object at '" + p + "'");
        // Checked after each path, before the next one is resolved: once the machine has stopped,
        // showing or hiding more would act for a state that is gone, and ActionError would have no
        // state to name.
        if (serial_ != serial) return false;  // hid this machine, say
    }
    return true;
}

// Follows the lookups of RunAction case by case, so a new action kind or a changed lookup there
// needs the same change here. Problems are gathered in the report and do not end the walk.
void FlowStateMachine::CheckWiring(LoadReport& report) const {
    if (!graph_) return;
    const std::string from = " (the machine is on " + gameObject().Path() + ")";
    static const Json kNoArgs = Json::array();
    for (const FlowState& s : graph_->states)
        for (size_t i = 0; i < s.actions.size(); ++i) {
            const FlowAction& a = s.actions[i];
            auto problem = [&](const char* rule, std::string message) {
                report.Add(graph_->source, ActionLocation(s, i, a), rule, std::move(message));
            };
            auto objectAt = [&](const std::string& path) {
                GameObject* go = ResolvePath(path);
                if (!go) problem("object-path", "no object at '" + path + "'" + from);
                return go;
            };
            switch (a.kind) {
                case FlowActionKind::Call:
                case FlowActionKind::Routine: {
                    if (std::string why = OperationProblem(a); !why.empty()) {
                        problem("unknown-operation", std::move(why));
                        break;
                    }
                    GameObject* target = objectAt(a.target);
                    const FlowOperations::Entry* e = FindOperation(a.name);
                    // The entry cannot be null here, because OperationProblem has just found it.
                    // Without a resolver there is no owner to check.
                    if (!target || !e->owner) break;
                    // The owner lookup is what a run does first: it finds, and changes nothing.
                    const FlowCall call{const_cast<FlowStateMachine&>(*this), *target,
                                        a.args ? *a.args : kNoArgs};
                    if (std::string why; !e->owner(call, &why))
                        problem("operation-owner", "'" + a.name + "' cannot run: " + why);
                    break;
                }
                case FlowActionKind::Show:
                case FlowActionKind::Hide:
                    for (const std::string& p : a.paths) objectAt(p);
                    break;
                case FlowActionKind::ShowOnly:
                case FlowActionKind::HideGroup:  // the group's paths are checked once, below
                    break;
                case FlowActionKind::Enable:
                case FlowActionKind::Disable:
                    if (GameObject* go = objectAt(a.target); go && !NamedComponent(*go, a.name))
                        problem("unknown-component", "no " + a.name + " on " + go->Path());
                    break;
                case FlowActionKind::Send: {
                    if (a.target.empty()) break;  // the graph's own events are checked when it is read
                    GameObject* go = objectAt(a.target);
                    if (!go) break;
                    // A target whose graph is not loaded yet cannot be asked about its events, so
                    // only the presence of the machine is checked then.
                    const auto* other = go->GetComponent<FlowStateMachine>();
                    if (!other)
                        problem("wiring", "no FlowStateMachine on " + go->Path());
                    else if (other->graphData() && !other->graphData()->TakesEvent(a.name))
                        problem("unknown-event", "no state of " + other->graphData()->source +
                                                     " takes the event '" + a.name + "' (sent to " +
                                                     go->Path() + ")");
                    break;
                }
                case FlowActionKind::Wait:
                case FlowActionKind::Test:
                case FlowActionKind::Set:
                    break;
            }
        }
    // Walking the groups themselves reports a missing path once, even when five actions use the
    // group, and also covers groups that no action names.
    for (const FlowGroup& g : graph_->groups)
        for (const FlowGroup::Member& m : g.members)
            for (const std::string& p : m.paths)
                if (!ResolvePath(p))
                    report.Add(graph_->source, "groups." + g.name + "." + m.name, "object-path",
                               "no object at '" + p + "'" + from);
}

void RegisterFlowComponents() {
    RegisterContentAssetKind("graphs", [](Engine& engine, const std::filesystem::path& contentDir) {
        InstallFlowGraphLoader(engine.assets(), contentDir);
    });
    // Data files refer to the quoted names, so a C++ member can be renamed freely while a changed
    // string breaks the files that use it.
    RegisterComponent<FlowStateMachine>("FlowStateMachine")
        .Field("graph", &FlowStateMachine::graph)
        .Method("SendEvent", &FlowStateMachine::SendEvent)
        .Check([](FlowStateMachine& m, LoadContext& ctx) {
            // The check asks for the asset itself, so a broken graph file is reported along with
            // the scene that names it.
            if (m.graph.empty())
                ctx.Problem("no graph is named");
            else if (!ctx.engine().assets().Find<FlowGraph>(m.graph))
                ctx.Problem("graph '" + m.graph + "' cannot be loaded (the log says why)");
        });
}

}  // namespace cs
