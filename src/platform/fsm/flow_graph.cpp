#include "platform/fsm/flow_graph.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace cs {
namespace {

struct KindKey {
    const char* key;
    FlowActionKind kind;
    std::set<std::string> allowed;  // every key this kind may carry
};

const std::vector<KindKey>& Kinds() {
    static const std::vector<KindKey> kinds = {
        {"wait", FlowActionKind::Wait, {"wait", "realtime", "send"}},
        {"test", FlowActionKind::Test, {"test", "op", "value", "send", "else"}},
        {"call", FlowActionKind::Call, {"call", "args", "target"}},
        {"routine", FlowActionKind::Routine, {"routine", "args", "target"}},
        {"show", FlowActionKind::Show, {"show"}},
        {"hide", FlowActionKind::Hide, {"hide"}},
        {"enable", FlowActionKind::Enable, {"enable", "target"}},
        {"disable", FlowActionKind::Disable, {"disable", "target"}},
        {"set", FlowActionKind::Set, {"set", "value", "add"}},
        {"send", FlowActionKind::Send, {"send", "to"}},
        {"showOnly", FlowActionKind::ShowOnly, {"showOnly", "group"}},
        {"hideGroup", FlowActionKind::HideGroup, {"hideGroup"}},
    };
    return kinds;
}

bool ParseCompare(const std::string& op, FlowCompare& out) {
    static const std::pair<const char*, FlowCompare> ops[] = {
        {"==", FlowCompare::Equal},     {"!=", FlowCompare::NotEqual}, {"<", FlowCompare::Less},
        {"<=", FlowCompare::LessEqual}, {">", FlowCompare::Greater},   {">=", FlowCompare::GreaterEqual}};
    for (auto& [name, c] : ops)
        if (op == name) {
            out = c;
            return true;
        }
    return false;
}

bool IsInt(const Json& j) {
    return JsonInt(j).has_value();
}

class Parser {
  public:
    Parser(const std::string& source, FlowGraphParse& out) : source_(source), out_(out) {}

    void Run(const Json& j) {
        auto g = std::make_shared<FlowGraph>();
        g->source = source_;
        if (!j.is_object()) return Fail("field-type", "the graph must be a JSON object");
        for (auto& [key, v] : j.items())
            if (key != "start" && key != "variables" && key != "global" && key != "states" &&
                key != "resetOnDisable" && key != "groups")
                Fail("unknown-field", "unknown key '" + key + "'");
        if (j.contains("resetOnDisable")) {
            if (!j["resetOnDisable"].is_boolean())
                Fail("field-type", "'resetOnDisable' must be true or false");
            else
                g->resetOnDisable = j["resetOnDisable"].get<bool>();
        }
        if (j.contains("variables")) {
            const Json& vars = j["variables"];
            if (!vars.is_object())
                Fail("field-type", "'variables' must map names to integers");
            else
                for (auto& [name, v] : vars.items()) {
                    if (!IsInt(v))
                        Fail("field-type", "variable '" + name + "' must start as a 32-bit integer");
                    else
                        g->variables.emplace_back(name, v.get<int>());
                }
        }
        if (j.contains("groups")) ParseGroups(j["groups"], *g);
        const Json* states = j.contains("states") ? &j["states"] : nullptr;
        if (!states || !states->is_object() || states->empty())
            return Fail("missing-field", "'states' must name at least one state");
        for (auto& [name, s] : states->items()) {
            FlowState st;
            st.name = name;
            g->states.push_back(std::move(st));
        }
        graph_ = g.get();
        size_t index = 0;
        for (auto& [name, s] : states->items()) ParseState(g->states[index++], s);
        if (!j.contains("start") || !j["start"].is_string()) {
            Fail("missing-field", "'start' must name the start state");
        } else {
            g->start = g->FindState(j["start"].get<std::string>());
            if (g->start < 0)
                Fail("unknown-state",
                     "the start state '" + j["start"].get<std::string>() + "' does not exist");
        }
        if (j.contains("global")) ParseTransitions(j["global"], g->global, "", "global transitions");
        CheckOwnEvents(*g);
        if (out_.problems.ok()) out_.graph = std::move(g);
    }

  private:
    void Fail(const char* rule, const std::string& reason) { out_.problems.Add(source_, "", rule, reason); }
    void StateFail(const std::string& state, const char* rule, const std::string& reason) {
        out_.problems.Add(source_, "state '" + state + "'", rule, reason);
    }
    void ActionFail(const std::string& state, size_t n, const char* kind, const char* rule,
                    const std::string& reason) {
        out_.problems.Add(source_, "state '" + state + "', action " + std::to_string(n) + " (" + kind + ")",
                          rule, reason);
    }

    void ParseTransitions(const Json& j, std::vector<FlowTransition>& out, const std::string& state,
                          const char* what) {
        auto fail = [&](const char* rule, const std::string& r) {
            state.empty() ? Fail(rule, r) : StateFail(state, rule, r);
        };
        if (!j.is_object()) return fail("field-type", std::string(what) + " must map event names to states");
        for (auto& [event, target] : j.items()) {
            if (event.empty()) fail("field-type", "an event name is empty");
            if (!target.is_string()) {
                fail("field-type", "the transition on '" + event + "' must name a state");
                continue;
            }
            const int t = graph_->FindState(target.get<std::string>());
            if (t < 0)
                fail("unknown-state", "the transition on '" + event + "' leads to an unknown state '" +
                                          target.get<std::string>() + "'");
            out.push_back({event, t});
        }
    }

    // "groups": { name: { member: path or [paths] } or [paths, each its own member] }.
    void ParseGroups(const Json& j, FlowGraph& g) {
        if (!j.is_object()) return Fail("field-type", "'groups' must map group names to their members");
        for (auto& [key, members] : j.items()) {
            const std::string name = key;  // clang before 16 captures no structured binding
            auto fail = [&](const char* rule, const std::string& r) {
                out_.problems.Add(source_, "group '" + name + "'", rule, r);
            };
            FlowGroup group;
            group.name = name;
            auto add = [&](const std::string& member, const Json& paths) {
                FlowGroup::Member m{member, {}};
                if (paths.is_string() && !paths.get<std::string>().empty())
                    m.paths.push_back(paths.get<std::string>());
                else if (paths.is_array() && !paths.empty())
                    for (const Json& p : paths) {
                        if (p.is_string() && !p.get<std::string>().empty())
                            m.paths.push_back(p.get<std::string>());
                        else
                            fail("field-type",
                                 "member '" + member + "': object paths must be non-empty strings");
                    }
                else
                    fail("field-type", "member '" + member + "' needs an object path or a list of them");
                for (const FlowGroup::Member& other : group.members)
                    for (const std::string& p : m.paths)
                        if (std::find(other.paths.begin(), other.paths.end(), p) != other.paths.end())
                            fail("group-overlap",
                                 "'" + p + "' is in members '" + other.name + "' and '" + member + "'");
                group.members.push_back(std::move(m));
            };
            if (name.empty()) fail("field-type", "a group name is empty");
            if (members.is_array() && !members.empty())
                for (const Json& p : members) add(p.is_string() ? p.get<std::string>() : "?", p);
            else if (members.is_object() && !members.empty())
                for (auto& [member, paths] : members.items()) add(member, paths);
            else
                fail("field-type",
                     "a group needs its members: a list of object paths or a map of names to paths");
            g.groups.push_back(std::move(group));
        }
    }

    void ParseState(FlowState& st, const Json& s) {
        if (!s.is_object()) return StateFail(st.name, "field-type", "a state must be a JSON object");
        for (auto& [key, v] : s.items())
            if (key != "actions" && key != "on")
                StateFail(st.name, "unknown-field", "unknown key '" + key + "'");
        if (s.contains("on")) ParseTransitions(s["on"], st.transitions, st.name, "'on'");
        if (!s.contains("actions")) return;
        const Json& actions = s["actions"];
        if (!actions.is_array()) return StateFail(st.name, "field-type", "'actions' must be a list");
        for (size_t i = 0; i < actions.size(); ++i) {
            FlowAction a;
            if (ParseAction(st.name, i + 1, actions[i], a)) st.actions.push_back(std::move(a));
        }
    }

    bool ParseAction(const std::string& state, size_t n, const Json& j, FlowAction& a) {
        if (!j.is_object()) {
            ActionFail(state, n, "?", "field-type", "an action must be a JSON object");
            return false;
        }
        const KindKey* kind = nullptr;
        int primaries = 0;
        for (const KindKey& k : Kinds()) {
            if (!j.contains(k.key)) continue;
            if (k.kind == FlowActionKind::Send && kind) continue;  // "send" is a parameter of wait and test
            if (!kind) kind = &k;
            if (k.kind != FlowActionKind::Send) ++primaries;
        }
        if (!kind) {
            ActionFail(state, n, "?", "action-kind",
                       "no action kind (call, routine, show, hide, showOnly, hideGroup, enable, disable, "
                       "send, wait, set, test)");
            return false;
        }
        const char* kn = kind->key;
        if (primaries > 1) {
            ActionFail(state, n, kn, "action-kind", "more than one action kind in one action");
            return false;
        }
        bool ok = true;
        auto fail = [&](const char* rule, const std::string& r) {
            ActionFail(state, n, kn, rule, r);
            ok = false;
        };
        for (auto& [key, v] : j.items())
            if (!kind->allowed.count(key)) fail("unknown-field", "unknown key '" + key + "'");
        auto string = [&](const char* key, std::string& out, bool required) {
            if (!j.contains(key)) {
                if (required) fail("missing-field", std::string("'") + key + "' is missing");
                return;
            }
            if (!j[key].is_string() || j[key].get<std::string>().empty())
                fail("field-type", std::string("'") + key + "' must be a non-empty string");
            else
                out = j[key].get<std::string>();
        };
        a.kind = kind->kind;
        switch (a.kind) {
            case FlowActionKind::Call:
            case FlowActionKind::Routine:
                string(kn, a.name, true);
                string("target", a.target, false);
                if (j.contains("args")) {
                    if (!j["args"].is_array())
                        fail("field-type", "'args' must be a list");
                    else
                        a.args = std::make_shared<const Json>(j["args"]);
                }
                break;
            case FlowActionKind::Show:
            case FlowActionKind::Hide: {
                const Json& p = j[kn];
                if (p.is_string())
                    a.paths.push_back(p.get<std::string>());
                else if (p.is_array() && !p.empty())
                    for (const Json& e : p) {
                        if (e.is_string())
                            a.paths.push_back(e.get<std::string>());
                        else
                            fail("field-type", "object paths must be strings");
                    }
                else
                    fail("field-type", "expects an object path or a list of them");
                break;
            }
            case FlowActionKind::Enable:
            case FlowActionKind::Disable:
                string(kn, a.name, true);
                string("target", a.target, false);
                break;
            case FlowActionKind::Send:
                string("send", a.name, true);
                string("to", a.target, false);
                break;
            case FlowActionKind::Wait:
                if (!j["wait"].is_number() || j["wait"].get<double>() < 0)
                    fail("field-type", "'wait' must be a number of seconds, 0 or more");
                else
                    a.seconds = j["wait"].get<float>();
                if (j.contains("realtime")) {
                    if (!j["realtime"].is_boolean())
                        fail("field-type", "'realtime' must be true or false");
                    else
                        a.realtime = j["realtime"].get<bool>();
                }
                string("send", a.event, false);
                break;
            case FlowActionKind::Set:
                string("set", a.name, true);
                if (j.contains("value") == j.contains("add")) {
                    fail("missing-field", "needs exactly one of 'value' and 'add'");
                } else {
                    const Json& v = j.contains("value") ? j["value"] : j["add"];
                    a.add = j.contains("add");
                    if (!IsInt(v))
                        fail("field-type", "the value must be a 32-bit integer");
                    else
                        a.value = v.get<int>();
                }
                if (!a.name.empty() && !graph_->HasVariable(a.name))
                    fail("unknown-variable", "unknown variable '" + a.name + "'");
                break;
            case FlowActionKind::ShowOnly:
            case FlowActionKind::HideGroup: {
                std::string group;
                string(a.kind == FlowActionKind::ShowOnly ? "group" : "hideGroup", group, true);
                if (a.kind == FlowActionKind::ShowOnly) string("showOnly", a.name, true);
                if (group.empty()) break;
                a.group = graph_->FindGroup(group);
                if (a.group < 0) {
                    fail("unknown-group", "no group '" + group + "' in 'groups'");
                    break;
                }
                const FlowGroup& g = graph_->groups[a.group];
                if (a.kind == FlowActionKind::HideGroup || a.name.empty()) break;
                a.member = g.FindMember(a.name);
                if (a.member < 0) {
                    std::string names;
                    for (const FlowGroup::Member& m : g.members)
                        names += (names.empty() ? "" : ", ") + m.name;
                    fail("unknown-member", "'" + a.name + "' is not a member of group '" + group +
                                               "' (members: " + names + ")");
                }
                break;
            }
            case FlowActionKind::Test: {
                string("test", a.name, true);
                if (!a.name.empty() && !graph_->HasVariable(a.name))
                    fail("unknown-variable", "unknown variable '" + a.name + "'");
                std::string op = "==";
                string("op", op, false);
                if (!ParseCompare(op, a.compare)) fail("field-type", "unknown comparison '" + op + "'");
                if (!j.contains("value")) {
                    fail("missing-field", "'value' is missing");
                } else if (j["value"].is_string()) {
                    a.valueVariable = j["value"].get<std::string>();
                    if (!graph_->HasVariable(a.valueVariable))
                        fail("unknown-variable", "unknown variable '" + a.valueVariable + "'");
                } else if (!IsInt(j["value"])) {
                    fail("field-type", "'value' must be a 32-bit integer or a variable name");
                } else {
                    a.value = j["value"].get<int>();
                }
                string("send", a.event, false);
                string("else", a.elseEvent, false);
                if (a.event.empty() && a.elseEvent.empty())
                    fail("missing-field", "sends nothing: give 'send' or 'else'");
                break;
            }
        }
        return ok;
    }

    // Events a graph sends to itself must be taken by some transition: anything else is a typo.
    void CheckOwnEvents(const FlowGraph& g) {
        std::set<std::string> taken;
        for (const FlowState& s : g.states)
            for (const FlowTransition& t : s.transitions) taken.insert(t.event);
        for (const FlowTransition& t : g.global) taken.insert(t.event);
        for (const FlowState& s : g.states)
            for (size_t i = 0; i < s.actions.size(); ++i) {
                const FlowAction& a = s.actions[i];
                std::vector<std::string> own;
                if (a.kind == FlowActionKind::Send && a.target.empty()) own.push_back(a.name);
                if (a.kind == FlowActionKind::Wait || a.kind == FlowActionKind::Test) {
                    own.push_back(a.event);
                    own.push_back(a.elseEvent);
                }
                for (const std::string& e : own)
                    if (!e.empty() && !taken.count(e))
                        ActionFail(s.name, i + 1, FlowActionName(a.kind), "unused-event",
                                   "event '" + e + "' is sent to this machine but no transition takes it");
            }
    }

    const std::string& source_;
    FlowGraphParse& out_;
    FlowGraph* graph_ = nullptr;
};

}  // namespace

const char* FlowActionName(FlowActionKind kind) {
    for (const KindKey& k : Kinds())
        if (k.kind == kind) return k.key;
    return "?";
}

int FlowGraph::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int FlowGraph::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name) return static_cast<int>(i);
    return -1;
}

int FlowGroup::FindMember(const std::string& member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

int FlowGraph::Target(int state, const std::string& event) const {
    if (state >= 0 && state < static_cast<int>(states.size()))
        for (const FlowTransition& t : states[state].transitions)
            if (t.event == event) return t.target;
    for (const FlowTransition& t : global)
        if (t.event == event) return t.target;
    return -1;
}

bool FlowGraph::HasVariable(const std::string& name) const {
    for (auto& [n, v] : variables)
        if (n == name) return true;
    return false;
}

bool FlowGraph::TakesEvent(const std::string& event) const {
    for (const FlowTransition& t : global)
        if (t.event == event) return true;
    for (const FlowState& s : states)
        for (const FlowTransition& t : s.transitions)
            if (t.event == event) return true;
    return false;
}

FlowGraphParse ParseFlowGraph(const Json& json, const std::string& source) {
    FlowGraphParse out;
    Parser(source, out).Run(json);
    return out;
}

FlowGraphParse ParseFlowGraphText(const std::string& text, const std::string& source) {
    FlowGraphParse out;
    const std::optional<Json> j = ParseContentJson(text, source, out.problems);
    if (!j) return out;
    return ParseFlowGraph(*j, source);
}

}  // namespace cs
