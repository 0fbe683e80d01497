/*
 * Reads the arguments a graph action passes and ties operations to one given component. The
 * readers check the index and the JSON type first, so a short list or a wrong type gives the
 * fallback or null instead of an exception. The two binders store a resolver beside the callable,
 * and the machine asks it for a live component before it runs the entry.
 */
#include "platform/fsm/flow_operations.h"

#include <nlohmann/json.hpp>

#include "platform/fsm/flow_state_machine.h"

namespace cs {

int FlowCall::Int(size_t i, int fallback) const {
    // A value written as 2.0 is a float to the JSON library and gives the fallback here, while
    // Float takes both 2 and 2.0.
    return i < args.size() && args[i].is_number_integer() ? args[i].get<int>() : fallback;
}
float FlowCall::Float(size_t i, float fallback) const {
    return i < args.size() && args[i].is_number() ? args[i].get<float>() : fallback;
}
std::string FlowCall::String(size_t i, const std::string& fallback) const {
    return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : fallback;
}
bool FlowCall::Bool(size_t i, bool fallback) const {
    return i < args.size() && args[i].is_boolean() ? args[i].get<bool>() : fallback;
}
GameObject* FlowCall::Object(size_t i) const {
    return i < args.size() && args[i].is_string() ? machine.ResolvePath(args[i].get<std::string>()) : nullptr;
}

namespace {
// The lambda keeps a Ref and looks it up at each call, so a binding may outlive its component; one
// waiting for destruction already counts as gone.
FlowOperations::Resolver OwnerResolver(const Component& owner) {
    return [ref = Ref<Component>(const_cast<Component*>(&owner))](const FlowCall&,
                                                                  std::string* why) -> Component* {
        Component* c = ref.Get();
        if ((!c || c->IsPendingDestroy()) && why) *why = "the component it was bound to is gone";
        return c && !c->IsPendingDestroy() ? c : nullptr;
    };
}
}  // namespace

void FlowOperations::Bind(const std::string& name, const Component& owner, Operation op) {
    ops_[name] = {std::move(op), {}, OwnerResolver(owner)};
}

void FlowOperations::BindRoutine(const std::string& name, Component& owner, RoutineFactory make) {
    ops_[name] = {{}, std::move(make), OwnerResolver(owner)};
}

}  // namespace cs
