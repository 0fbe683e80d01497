/*
 * Turns the JSON of a state machine into a FlowGraph in two passes that share one problem report.
 * Record tables, each built once on first use, read the JSON into GraphDoc and StateDoc and check
 * the shape of fields, with one table for each kind of action. Builder then copies the result into
 * the graph, replaces the names of states, groups and members with indexes, and checks names that
 * refer to other parts of the document. Both passes go on after most problems, so one run can
 * report many of them. ParseFlowGraph hands out the graph only if the report is still clear at the
 * end.
 */
#include "platform/fsm/flow_graph.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <tuple>

#include "platform/data/record_table.h"

namespace cs {
namespace {

// One kind of action: the key that names it and the table of the keys it may carry (the kind's key
// among them). A new action is one more entry here, its kind in FlowActionKind and its effect in
// the state machine.
struct ActionKind {
    // Not owned: it must point to text that outlives the table, as the string literals in Kinds()
    // do. FlowActionName returns this same pointer.
    const char* key;
    FlowActionKind kind;
    RecordTable<FlowAction> table;
    // A rule over the action's keys together; null when there is none.
    std::function<void(const Json&, const RecordScope&)> keys;
};

// A single path and a list both end up in `paths`, so "A" and ["A"] give the same action. A bad
// list item is reported under its own index and the rest are still read: for "show": ["A", 3] the
// path "A" is kept and the problem is at show[1].
void ReadPaths(const Json& j, FlowAction& a, const RecordScope& at, const std::string& field) {
    if (j.is_string()) return a.paths.push_back(j.get<std::string>());
    // An empty list is refused like a wrong type, since the action would then name no object.
    if (!j.is_array() || j.empty())
        return at.Problem(field, "field-type", Expected("an object path or a list of them", j));
    for (size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_string())
            a.paths.push_back(j[i].get<std::string>());
        else
            at.Problem(field + "[" + std::to_string(i) + "]", "field-type", Expected("an object path", j[i]));
    }
}

// Copies the list into shared, constant storage, so the action does not depend on the parsed
// document and copies of the action share one list. An empty list gives a non-null pointer, unlike
// a missing "args". The items themselves are not checked here.
void ReadArgs(const Json& j, FlowAction& a, const RecordScope& at, const std::string& field) {
    if (!j.is_array()) return at.Problem(field, "field-type", Expected("a list", j));
    a.args = std::make_shared<const Json>(j);
}

// set's "value" or "add": a 32-bit integer.
void ReadAmount(const Json& j, FlowAction& a, const RecordScope& at, const std::string& field) {
    // Read into a local first, so the action is changed only when the codec accepts the number.
    int v = 0;
    LoadContext ctx = at.Context(field);
    if (!FieldCodec<int>::Read(j, v, ctx, "")) return;
    a.value = v;
    // One reader serves both keys, and the key it was called for decides between assigning and
    // adding: "add": 1 gives value 1 with add true, "value": 1 gives value 1 with add false.
    a.add = field == "add";
}

// test's "value": a 32-bit integer or the name of another variable.
void ReadOperand(const Json& j, FlowAction& a, const RecordScope& at, const std::string& field) {
    // Any string counts as a variable name, so "value": "Best" fills valueVariable and leaves
    // value at 0. Whether that variable is declared is checked later by Builder::Variables, when
    // the whole document has been read.
    if (j.is_string()) return void(a.valueVariable = j.get<std::string>());
    if (const std::optional<int> v = JsonInt(j))
        a.value = *v;
    else
        at.Problem(field, "field-type", Expected("a 32-bit integer or a variable name", j));
}

// `fields` runs at once and adds the kind's keys to the new table. The rule over several keys
// starts as null; a kind that needs one sets it on the finished entry, as "set" does in Kinds().
ActionKind Kind(const char* key, FlowActionKind kind, const char* doc,
                const std::function<void(RecordTable<FlowAction>&)>& fields) {
    ActionKind k{key, kind, RecordTable<FlowAction>(std::string("graph action: ") + key, doc), nullptr};
    fields(k.table);
    return k;
}

// The keys shared by "call" and "routine", which differ only in their own key. That key's value
// goes into `name`, so later code tells the two apart by `kind` alone.
void Operation(RecordTable<FlowAction>& t, const char* key, const char* doc) {
    t.Field(key, &FlowAction::name).Required().NonEmpty().Doc(doc);
    t.Custom("args", "list", ReadArgs, "the operation's arguments");
    t.Field("target", &FlowAction::target).NonEmpty().Doc("object path; default: the machine's object");
}

// The list is built on the first call and kept for the rest of the program, so references and
// pointers into it stay valid. Its order matters to ActionValue, which takes the first kind whose
// key is present.
const std::vector<ActionKind>& Kinds() {
    static const std::vector<ActionKind> kinds = [] {
        // Gives the spellings for the "op" key of a test. It sits inside the static's initializer,
        // so it runs once, ahead of the tables.
        DefineEnum<FlowCompare>({{FlowCompare::Equal, "=="},
                                 {FlowCompare::NotEqual, "!="},
                                 {FlowCompare::Less, "<"},
                                 {FlowCompare::LessEqual, "<="},
                                 {FlowCompare::Greater, ">"},
                                 {FlowCompare::GreaterEqual, ">="}});
        std::vector<ActionKind> k;
        // "send" comes last: wait and test carry it as the event they send.
        k.push_back(
            Kind("wait", FlowActionKind::Wait, "Waits, then sends an event to this machine.", [](auto& t) {
                // Zero is allowed and only negative times are refused.
                t.Field("wait", &FlowAction::seconds).Required().AtLeast(0).Doc("seconds");
                t.Field("realtime", &FlowAction::realtime)
                    .Doc("unscaled time (runs while the game is paused)");
                // Stored in `event`, not in `name` as a plain "send" does; OwnEvents looks at both
                // places.
                t.Field("send", &FlowAction::event).NonEmpty().Doc("the event sent when the time is up");
            }));
        k.push_back(Kind(
            "test", FlowActionKind::Test, "Compares a variable and sends one of two events.", [](auto& t) {
                t.Field("test", &FlowAction::name).Required().NonEmpty().Doc("a variable");
                // Not required: without "op" the action keeps its default comparison, Equal.
                t.Field("op", &FlowAction::compare);
                t.Custom("value", "integer or variable name", ReadOperand, "", true);
                t.Field("send", &FlowAction::event).NonEmpty().Doc("sent when the comparison holds");
                t.Field("else", &FlowAction::elseEvent).NonEmpty().Doc("sent when it does not");
                // Either event is enough on its own. The rule needs the table's own check because
                // neither key can be marked as required by itself.
                t.Check([](FlowAction& a, const RecordScope& at) {
                    if (a.event.empty() && a.elseEvent.empty())
                        at.Problem("", "missing-field", "sends nothing: give \"send\" or \"else\"");
                });
            }));
        k.push_back(Kind("call", FlowActionKind::Call, "Calls a game operation.",
                         [](auto& t) { Operation(t, "call", "the operation"); }));
        k.push_back(Kind("routine", FlowActionKind::Routine, "Starts a game routine.",
                         [](auto& t) { Operation(t, "routine", "the routine"); }));
        // Show and hide differ only in key and kind, so one loop makes both. The `key = key`
        // capture makes a new variable, since a structured binding cannot be captured directly by
        // every compiler in use (see ReadGroups).
        for (auto [key, kind, doc] : {std::tuple{"show", FlowActionKind::Show, "Shows objects."},
                                      std::tuple{"hide", FlowActionKind::Hide, "Hides objects."}})
            k.push_back(Kind(key, kind, doc, [key = key](auto& t) {
                t.Custom(key, "object path or list of them", ReadPaths, "", true);
            }));
        for (auto [key, kind, doc] :
             {std::tuple{"enable", FlowActionKind::Enable, "Enables a component."},
              std::tuple{"disable", FlowActionKind::Disable, "Disables a component."}})
            k.push_back(Kind(key, kind, doc, [key = key](auto& t) {
                t.Field(key, &FlowAction::name).Required().NonEmpty().Doc("the component type");
                t.Field("target", &FlowAction::target)
                    .NonEmpty()
                    .Doc("object path; default: the machine's object");
            }));
        k.push_back(Kind("set", FlowActionKind::Set, "Sets a variable, or adds to it.", [](auto& t) {
            t.Field("set", &FlowAction::name).Required().NonEmpty().Doc("a variable");
            t.Custom("value", "integer", ReadAmount, "the new value");
            t.Custom("add", "integer", ReadAmount, "added to the value");
        }));
        // Works on the entry just added, so it must stay directly after the push of "set". The
        // rule looks at the JSON because the action no longer shows which keys were there: {"set":
        // "Count", "value": 0} and {"set": "Count"} both leave value at 0. The two `contains`
        // results are equal when both keys are present or both are missing, and both cases are
        // refused.
        k.back().keys = [](const Json& j, const RecordScope& at) {
            if (j.contains("value") == j.contains("add"))
                at.Problem("", "missing-field", "needs exactly one of \"value\" and \"add\"");
        };
        // Here `name` is the member and `groupName` the group, while "hideGroup" puts its own
        // key's value into `groupName`. Builder::Group turns these names into indexes.
        k.push_back(Kind("showOnly", FlowActionKind::ShowOnly,
                         "Hides the other members of a group, then shows this one.", [](auto& t) {
                             t.Field("showOnly", &FlowAction::name).Required().NonEmpty().Doc("the member");
                             t.Field("group", &FlowAction::groupName)
                                 .Required()
                                 .NonEmpty()
                                 .Doc("a group of the graph's `groups`");
                         }));
        k.push_back(
            Kind("hideGroup", FlowActionKind::HideGroup, "Hides every member of a group.", [](auto& t) {
                t.Field("hideGroup", &FlowAction::groupName)
                    .Required()
                    .NonEmpty()
                    .Doc("a group of the graph's `groups`");
            }));
        // As an action of its own, the event goes into `name` and "to" into `target`; an empty
        // target means this machine.
        k.push_back(Kind("send", FlowActionKind::Send, "Sends an event.", [](auto& t) {
            t.Field("send", &FlowAction::name).Required().NonEmpty().Doc("the event");
            t.Field("to", &FlowAction::target)
                .NonEmpty()
                .Doc("object path of another machine; default: this one");
        }));
        return k;
    }();
    return kinds;
}

// Takes the keys from the table list, so the message about a missing kind stays right when a kind
// is added.
std::string KindKeys() {
    std::string s;
    for (const ActionKind& k : Kinds()) s += (s.empty() ? "" : ", ") + std::string(k.key);
    return s;
}

// An action is read by the table of the kind its keys name.
ValueType<FlowAction> ActionValue() {
    ValueType<FlowAction> t;
    t.kind = "graph action";
    // Finds the kind from the keys present, then lets that kind's table read the object. The
    // `return at.Problem(...), false` form reports the problem and returns false in one statement.
    t.read = [](const Json& j, FlowAction& a, const RecordScope& at, const std::string&) {
        if (!j.is_object()) return at.Problem("", "field-type", Expected("an action object", j)), false;
        const ActionKind* kind = nullptr;
        int primaries = 0;
        // {"wait": 2, "send": "Timeout"} matches "wait" first, and "send" is then skipped, which
        // leaves one primary. {"send": "Opened"} matches only "send", with no primaries. {"show":
        // "A", "hide": "B"} counts two primaries and is refused below.
        for (const ActionKind& k : Kinds()) {
            if (!j.contains(k.key)) continue;
            // Depends on "send" being last in Kinds(). If it came earlier, it would be picked
            // before "wait" or "test" was seen, and such an action would be read as a plain send.
            if (k.kind == FlowActionKind::Send && kind) continue;
            if (!kind) kind = &k;
            if (k.kind != FlowActionKind::Send) ++primaries;
        }
        if (!kind) return at.Problem("", "action-kind", "no action kind (" + KindKeys() + ")"), false;
        if (primaries > 1)
            return at.Problem("", "action-kind", "more than one action kind in one action"), false;
        a.kind = kind->kind;
        // Success is judged by whether the count grew, so problems from the table and from the key
        // rule both count, while those reported before this action do not.
        const size_t before = at.problemCount();
        kind->table.Read(j, a, at);
        // Runs even if the table found problems, so that both sorts are reported together.
        if (kind->keys) kind->keys(j, at);
        return at.problemCount() == before;
    };
    return t;
}

// A state as read, with `on` still holding pairs of event and state name. Builder turns the state
// names into indexes once every state is known.
struct StateDoc {
    std::vector<FlowAction> actions;
    std::vector<std::pair<std::string, std::string>> on;
};

// "groups": { name: { member: path or [paths] } or [paths, each its own member] }.
void ReadGroups(const Json& j, std::vector<FlowGroup>& out, const RecordScope& at, const std::string& field) {
    if (!j.is_object())
        return at.Problem(field, "field-type", "'groups' must map group names to their members");
    for (auto& [key, members] : j.items()) {
        const std::string name = key;  // clang before 16 captures no structured binding
        // Problems of a group are reported at groups.<name>; the member concerned is named in the
        // message text.
        const RecordScope where = at.Member(field).Member(name);
        // Reports and carries on: nothing here stops at the first bad member.
        auto fail = [&](const char* rule, const std::string& r) { where.Problem("", rule, r); };
        FlowGroup group;
        group.name = name;
        // Adds one member, given as a path or a list of paths. The member goes into the group even
        // when its paths were refused, so an action that names it does not cause a second report.
        auto add = [&](const std::string& member, const Json& paths) {
            FlowGroup::Member m{member, {}};
            if (paths.is_string() && !paths.get<std::string>().empty())
                m.paths.push_back(paths.get<std::string>());
            else if (paths.is_array() && !paths.empty())
                for (const Json& p : paths) {
                    if (p.is_string() && !p.get<std::string>().empty())
                        m.paths.push_back(p.get<std::string>());
                    else
                        fail("field-type", "member '" + member + "': object paths must be non-empty strings");
                }
            else
                fail("field-type", "member '" + member + "' needs an object path or a list of them");
            // Keeps each path in one member of the group, because showing a member hides the
            // others, and a shared object would belong to both sides. The new member is not in the
            // list yet, so it is compared only with earlier ones: "hints": ["Packs", "Packs"] is
            // reported when the second is added. Paths are compared as written.
            for (const FlowGroup::Member& other : group.members)
                for (const std::string& p : m.paths)
                    if (std::find(other.paths.begin(), other.paths.end(), p) != other.paths.end())
                        fail("group-overlap",
                             "'" + p + "' is in members '" + other.name + "' and '" + member + "'");
            group.members.push_back(std::move(m));
        };
        if (name.empty()) fail("field-type", "a group name is empty");
        // In the list form a path is also its member's name. An item that is not a string goes in
        // under the name "?"; a number, for example, is then refused by `add`.
        if (members.is_array() && !members.empty())
            for (const Json& p : members) add(p.is_string() ? p.get<std::string>() : "?", p);
        else if (members.is_object() && !members.empty())
            for (auto& [member, paths] : members.items()) add(member, paths);
        else
            fail("field-type",
                 "a group needs its members: a list of object paths or a map of names to paths");
        // Kept despite problems, so that actions using the group are not also told that it does
        // not exist.
        out.push_back(std::move(group));
    }
}

// The whole document as read, with states, groups and members still referred to by name. It lives
// only while ParseFlowGraph runs; Builder copies what the graph keeps.
struct GraphDoc {
    std::string start;
    std::vector<FlowGroup> groups;
    std::vector<std::pair<std::string, int>> variables;
    bool resetOnDisable = true;
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::pair<std::string, StateDoc>> states;
};

// A function-local static, so the reference that GraphTable takes while it is being built is to a
// finished table.
const RecordTable<StateDoc>& StateTable() {
    static const RecordTable<StateDoc> t = [] {
        RecordTable<StateDoc> t("graph state", "A value of a graph's `states`.");
        t.Field("actions", &StateDoc::actions, ListOf(Kept(ActionValue()), true))
            .Doc("run in order on entering the state (each one kind: the sections below)");
        t.Field("on", &StateDoc::on, MapOf(CodecValue<std::string>())).Doc("event name: state taken on it");
        return t;
    }();
    return t;
}

const RecordTable<GraphDoc>& GraphTable() {
    static const RecordTable<GraphDoc> t = [] {
        RecordTable<GraphDoc> t("graph",
                                "`content/graphs/<name>.json`: a state machine. Object paths are "
                                "relative to the machine's object (\"Panel/Ok\", \"../Sibling\", "
                                "\".\") or absolute from a scene root (\"/Canvas/Panel\").");
        t.Field("start", &GraphDoc::start).Required().NonEmpty().Doc("the start state");
        t.Field("variables", &GraphDoc::variables, MapOf(CodecValue<int>()))
            .Doc("name: initial 32-bit integer");
        t.Field("resetOnDisable", &GraphDoc::resetOnDisable).Doc("a disabled machine starts again");
        t.Field("global", &GraphDoc::global, MapOf(CodecValue<std::string>()))
            .Doc("event name: state, taken in every state");
        t.Custom(
            "groups", "map of group name to members",
            [](const Json& j, GraphDoc& d, const RecordScope& at, const std::string& field) {
                ReadGroups(j, d.groups, at, field);
            },
            "objects shown one member at a time: name: {member: object path or list of them}, or a list "
            "of object paths, each its own member");
        t.Field("states", &GraphDoc::states, MapOf(Kept(RecordValue(StateTable())), true))
            .Required()
            .NonEmpty()
            .Doc("name: graph state");
        t.Note(
            "Every event a graph sends to itself (send without \"to\", wait, test) is taken by some "
            "transition; every variable an action names is declared.");
        return t;
    }();
    return t;
}

// The second pass: fills the graph from the document and checks the names that one record table
// cannot check alone. It keeps references to the scope and the graph, so both must outlive it.
class Builder {
  public:
    Builder(const RecordScope& at, FlowGraph& g) : at_(at), g_(g) {}

    // The order of steps matters: states, groups and variables are copied first, names are looked
    // up after that, and OwnEvents comes last because it needs every transition in place.
    void Build(const GraphDoc& doc) {
        g_.resetOnDisable = doc.resetOnDisable;
        g_.groups = doc.groups;
        g_.variables = doc.variables;
        // All states are added before any transition is resolved, so a transition may lead to a
        // state that comes later. States keep the document's order, which lets the next loop use
        // one index for both lists.
        for (const auto& [name, s] : doc.states) g_.states.push_back({name, s.actions, {}});
        for (size_t i = 0; i < doc.states.size(); ++i)
            Transitions(doc.states[i].second.on, g_.states[i].transitions,
                        at_.Member("states").Member(g_.states[i].name), "on");
        Transitions(doc.global, g_.global, at_, "global");
        // An empty start has been reported by the graph's table already, so only a name that
        // matches no state is reported here.
        if (!doc.start.empty()) {
            g_.start = g_.FindState(doc.start);
            if (g_.start < 0)
                at_.Problem("start", "unknown-state", "the start state '" + doc.start + "' does not exist");
        }
        for (FlowState& s : g_.states)
            for (size_t i = 0; i < s.actions.size(); ++i) {
                const RecordScope at = at_.Member("states").Member(s.name).Element("actions", i);
                Variables(s.actions[i], at);
                Group(s.actions[i], at);
            }
        OwnEvents();
    }

  private:
    // Resolves state names to indexes for one state's `on` or for the global table; `at` and
    // `field` only place the problems.
    void Transitions(const std::vector<std::pair<std::string, std::string>>& on,
                     std::vector<FlowTransition>& out, const RecordScope& at, const std::string& field) {
        for (const auto& [event, target] : on) {
            if (event.empty()) at.Problem(field, "field-value", "an event name is empty");
            const int t = g_.FindState(target);
            if (t < 0)
                at.Problem(field + "." + event, "unknown-state",
                           "the transition on '" + event + "' leads to an unknown state '" + target + "'");
            // Added even with target -1. TakesEvent then still finds the event, so a mistyped
            // state name does not also bring an "unused-event" problem for the actions that send
            // it.
            out.push_back({event, t});
        }
    }
    void Variables(const FlowAction& a, const RecordScope& at) {
        // An empty name is passed over: it is either a missing name that the action's table
        // reports, or the unused valueVariable of a test against a number.
        auto known = [&](const std::string& name, const char* field) {
            if (!name.empty() && !g_.HasVariable(name))
                at.Problem(field, "unknown-variable", "unknown variable '" + name + "'");
        };
        if (a.kind == FlowActionKind::Set) known(a.name, "set");
        if (a.kind == FlowActionKind::Test) {
            known(a.name, "test");
            known(a.valueVariable, "value");
        }
    }
    // Stores indexes in the action next to the names. If the only group is "hints": ["Packs",
    // "Opening"], then {"showOnly": "Opening", "group": "hints"} gets group 0 and member 1. For
    // hideGroup the member stays -1. The indexes hold only while the graph's groups and members
    // keep their order.
    void Group(FlowAction& a, const RecordScope& at) {
        if (a.kind != FlowActionKind::ShowOnly && a.kind != FlowActionKind::HideGroup) return;
        const char* field = a.kind == FlowActionKind::ShowOnly ? "group" : "hideGroup";
        if (a.groupName.empty()) return;  // reported as missing
        a.group = g_.FindGroup(a.groupName);
        if (a.group < 0)
            return at.Problem(field, "unknown-group", "no group '" + a.groupName + "' in 'groups'");
        const FlowGroup& g = g_.groups[a.group];
        if (a.kind == FlowActionKind::HideGroup || a.name.empty()) return;
        a.member = g.FindMember(a.name);
        if (a.member >= 0) return;
        // The message lists the group's members, so that a misspelled one can be corrected from
        // the report alone.
        std::string names;
        for (const FlowGroup::Member& m : g.members) names += (names.empty() ? "" : ", ") + m.name;
        at.Problem(
            "showOnly", "unknown-member",
            "'" + a.name + "' is not a member of group '" + a.groupName + "' (members: " + names + ")");
    }
    // Events a graph sends to itself must be taken by some transition: anything else is a typo.
    void OwnEvents() {
        // Looks at the graph as a whole: it is enough that some state or the global table takes
        // the event, even if the state that sends it does not.
        for (const FlowState& s : g_.states)
            for (size_t i = 0; i < s.actions.size(); ++i) {
                const FlowAction& a = s.actions[i];
                std::vector<std::pair<std::string, const char*>> own;
                // A send with a target goes to another machine, whose transitions are not known
                // here, so it is left out.
                if (a.kind == FlowActionKind::Send && a.target.empty()) own.emplace_back(a.name, "send");
                // A wait has no "else" key, so its elseEvent is empty and is passed over below, as
                // is an event that a test leaves out.
                if (a.kind == FlowActionKind::Wait || a.kind == FlowActionKind::Test) {
                    own.emplace_back(a.event, "send");
                    own.emplace_back(a.elseEvent, "else");
                }
                for (const auto& [e, field] : own)
                    if (!e.empty() && !g_.TakesEvent(e))
                        at_.Member("states")
                            .Member(s.name)
                            .Element("actions", i)
                            .Problem(field, "unused-event",
                                     "event '" + e + "' is sent to this machine but no transition takes it");
            }
    }

    const RecordScope& at_;
    FlowGraph& g_;
};

}  // namespace

// The pointers lead into the static tables, so they stay valid and the caller must not delete
// them. The graph and the state come first, then the action kinds in the order of Kinds().
std::vector<const RecordSchema*> FlowGraphRecords() {
    std::vector<const RecordSchema*> out = {&GraphTable().schema(), &StateTable().schema()};
    for (const ActionKind& k : Kinds()) out.push_back(&k.table.schema());
    return out;
}

// Searches the same list that reading uses, so names in messages match the keys in graph files. A
// kind without an entry gives "?".
const char* FlowActionName(FlowActionKind kind) {
    for (const ActionKind& k : Kinds())
        if (k.kind == kind) return k.key;
    return "?";
}

// A linear search that returns the first match. The index is the position in `states`, the same
// number that `start` and transition targets hold.
int FlowGraph::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// If Main takes "Back" to Shop and the global table takes it to Title, the result is Shop from
// Main and Title from a state without its own "Back". A state index out of range, such as -1,
// skips the first search, so only global transitions apply.
int FlowGraph::Target(int state, const std::string& event) const {
    if (state >= 0 && state < static_cast<int>(states.size()))
        for (const FlowTransition& t : states[state].transitions)
            if (t.event == event) return t.target;
    for (const FlowTransition& t : global)
        if (t.event == event) return t.target;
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

bool FlowGraph::HasVariable(const std::string& name) const {
    for (auto& [n, v] : variables)
        if (n == name) return true;
    return false;
}

// Compares event names only and ignores where the transition leads, so an entry whose target was
// not found counts too.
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
    // Writes into out.problems, so `out` has to exist before it and stay in place while the scope
    // is used.
    const RecordScope at(out.problems, source);
    GraphDoc doc;
    // Stops only when the document is not an object at all. An object with bad fields still goes
    // through Builder, so a wrong type and an unknown state can show up in the same report.
    if (!GraphTable().Read(json, doc, at) && !json.is_object()) return out;
    auto g = std::make_shared<FlowGraph>();
    g->source = source;
    Builder(at, *g).Build(doc);
    // The graph is handed over only when neither pass reported a problem. A caller that gets one
    // can therefore rely on `start` and every transition target being a valid state index.
    if (out.problems.ok()) out.graph = std::move(g);
    return out;
}

// Text that does not parse ends here with a null graph and the parser's problems. Otherwise the
// result, report included, is the one ParseFlowGraph makes.
FlowGraphParse ParseFlowGraphText(const std::string& text, const std::string& source) {
    FlowGraphParse out;
    const std::optional<Json> j = ParseContentJson(text, source, out.problems);
    if (!j) return out;
    return ParseFlowGraph(*j, source);
}

}  // namespace cs
