/*
 * Connects a component to the engine, which it reaches through the object that owns it. Enabling,
 * routines and destruction are all passed on to that engine, which does the actual work. The base
 * per-frame methods act as a probe: when one runs, the type has no override, and the engine is
 * told to drop that call.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace cs {

Component::~Component() {
    if (owner_) owner_->engine().ComponentGone(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes. Otherwise enableCalled_ keeps OnEnable and
    // OnDisable paired, so neither is requested twice in a row.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enableCalled_)
        engine().DoEnable(*this);
    else if (!enabled && enableCalled_)
        engine().DoDisable(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || !enabled_) {
        Log::Warning("A routine could not be started because " + owner_->ToString() + " is inactive");
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().routines().Stop(this, handle);
}
void Component::StopAllRoutines() {
    engine().routines().StopAll(this);
}

void Component::FixedUpdate() {
    engine().DropFrameCall(*this, Engine::kFixedUpdate);
}
void Component::Update() {
    engine().DropFrameCall(*this, Engine::kUpdate);
}
void Component::LateUpdate() {
    engine().DropFrameCall(*this, Engine::kLateUpdate);
}

std::string Component::TypeName() const {
    return SimpleTypeName(typeid(*this));
}

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    const char* mangled = type.name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it must be freed here; on failure the
    // pointer is null, which free accepts.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace cs
