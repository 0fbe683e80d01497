#pragma once
// Game operations and routines that graphs name in "call" and "routine" actions. Each machine
// has its own table, looked up first; the engine's table (Engine::Service<FlowOperations>())
// serves every machine. Bind before the machine starts (in Awake, or before the scene loads):
// a graph naming an operation neither table knows is refused when its machine starts.
//
//   ops.Bind<TutorialManager>("SaveCurrentState",
//       [](TutorialManager& t, const FlowCall& c) { t.SaveCurrentState(c.Int(0)); });
//   ops.Bind<CardpackAnimation>("CheckCard", &CardpackAnimation::CheckCard);
//   ops.BindRoutine<CardMakerUI>("ShowThisCardPrice", &CardMakerUI::ShowThisCardPrice);
//
// Operations bound to a component type run on that component of the action's target object
// (the machine's object unless the action names one) or of the nearest ancestor that has one.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/data/json.h"

namespace cs {

class FlowStateMachine;

// What an operation is called with.
struct FlowCall {
    FlowStateMachine& machine;
    GameObject& target;  // the action's target object
    const Json& args;    // the action's "args" (a list, maybe empty)

    // Argument `i` as an integer; `fallback` when it is missing or not an integer.
    int Int(size_t i, int fallback = 0) const;
    // Argument `i` as a number; `fallback` when it is missing or not a number.
    float Float(size_t i, float fallback = 0.f) const;
    // Argument `i` as a string; `fallback` when it is missing or not a string.
    std::string String(size_t i, const std::string& fallback = {}) const;
    // Argument `i` as a boolean; `fallback` when it is missing or not a boolean.
    bool Bool(size_t i, bool fallback = false) const;
    // An object named by a path argument, relative to the machine's object; null if none.
    GameObject* Object(size_t i) const;
};

class FlowOperations {
  public:
    using Operation = std::function<void(const FlowCall&)>;
    using RoutineFactory = std::function<Routine(const FlowCall&)>;
    // Finds the component to run on (null: cannot run, with the reason in *why).
    using Resolver = std::function<Component*(const FlowCall&, std::string* why)>;

    struct Entry {
        Operation run;
        RoutineFactory routine;  // set for routines
        Resolver owner;          // routines start on this component; operations need it present
    };

    // A plain operation.
    void Bind(const std::string& name, Operation op) { ops_[name] = {std::move(op), {}, {}}; }
    // Skipped, with a warning, once owner is gone.
    void Bind(const std::string& name, const Component& owner, Operation op);

    // An operation run on the nearest C on the action's target or above it; the wiring check reports a
    // missing C.
    template <class C>
    void Bind(const std::string& name, std::function<void(C&, const FlowCall&)> fn) {
        ops_[name] = {[fn](const FlowCall& call) {
                          if (C* c = OnTarget<C>(call)) fn(*c, call);
                      },
                      {},
                      ResolverFor<C>()};
    }
    // The same for any callable taking (C&, const FlowCall&).
    template <class C, class F>
    requires std::is_invocable_v<F, C&, const FlowCall&>
    void Bind(const std::string& name, F fn) {
        Bind<C>(name, std::function<void(C&, const FlowCall&)>(std::move(fn)));
    }
    // The same for a method of C without parameters.
    template <class C>
    void Bind(const std::string& name, void (C::*method)()) {
        Bind<C>(name,
                std::function<void(C&, const FlowCall&)>([method](C& c, const FlowCall&) { (c.*method)(); }));
    }

    // A routine started on owner (so it stops when owner is disabled).
    void BindRoutine(const std::string& name, Component& owner, RoutineFactory make);
    // A routine started on the machine itself.
    void BindRoutine(const std::string& name, RoutineFactory make) { ops_[name] = {{}, std::move(make), {}}; }
    // A routine method of C, started on the nearest C on the target or above it.
    template <class C>
    void BindRoutine(const std::string& name, Routine (C::*method)()) {
        ops_[name] = {
            {}, [method](const FlowCall& call) { return (OnTarget<C>(call)->*method)(); }, ResolverFor<C>()};
    }
    // The same for any routine taking (C&, const FlowCall&).
    template <class C>
    void BindRoutine(const std::string& name, std::function<Routine(C&, const FlowCall&)> fn) {
        ops_[name] = {
            {}, [fn](const FlowCall& call) { return fn(*OnTarget<C>(call), call); }, ResolverFor<C>()};
    }

    // Forgets the operation `name`.
    void Unbind(const std::string& name) { ops_.erase(name); }
    // The operation `name`; null when none is bound.
    const Entry* Find(const std::string& name) const {
        auto it = ops_.find(name);
        return it == ops_.end() ? nullptr : &it->second;
    }

  private:
    template <class C>
    static C* OnTarget(const FlowCall& call) {
        return call.target.GetComponentInParent<C>();
    }
    template <class C>
    static Resolver ResolverFor() {
        return [](const FlowCall& call, std::string* why) -> Component* {
            C* c = OnTarget<C>(call);
            if (!c && why)
                *why = "no " + SimpleTypeName(typeid(C)) + " on " + call.target.Path() + " or above it";
            return c;
        };
    }
    std::map<std::string, Entry> ops_;
};

}  // namespace cs
