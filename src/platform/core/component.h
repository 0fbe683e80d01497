#pragma once
// A component: behaviour attached to a GameObject. The engine calls, in this order:
//   Awake      when created on an active object, or when its object first becomes active;
//   OnEnable   right after Awake, and whenever it becomes active and enabled again;
//   Start      once, before its first FixedUpdate/Update;
//   FixedUpdate / Update / LateUpdate   while active and enabled;
//   OnDisable  when its object is deactivated or it is disabled (its routines stop first);
//   OnDestroy  at the end of the frame it was destroyed in (after OnDisable if it was enabled).
//
// Start-up order. Objects that become active in one step (a scene's roots when it activates, a
// placed template, an object shown with its children) bring their components up one
// StartupOrder() at a time, lowest first: every component of an order runs Awake and OnEnable,
// in hierarchy order, and then Start, before any component of a higher order is awoken. The
// highest order present starts as usual, before its first Update. With one order (the common
// case) this is the plain rule above: every Awake and OnEnable of the step, then the Starts.
// So a component whose order is below the others' has finished its Start when theirs Awake runs,
// wherever it sits in the file.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace cs {

class Engine;
class GameObject;
class Transform;

// A type's unqualified name ("GameManager" for cs::GameManager).
std::string SimpleTypeName(const std::type_info& type);

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    // The object this component is on.
    GameObject& gameObject() const { return *owner_; }
    // The transform of its object.
    Transform& transform() const;
    // The engine its object lives in.
    Engine& engine() const;

    // Its own flag; it runs only while also active in the hierarchy (isActiveAndEnabled).
    bool enabled() const { return enabled_; }
    // Turns the component on or off; OnEnable or OnDisable runs at once when the object is active.
    void SetEnabled(bool enabled);
    // Active in the hierarchy, enabled and its OnEnable has run.
    bool isActiveAndEnabled() const { return enableCalled_; }

    // Starts a routine owned by this component; refused (with a warning) while inactive.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one of this component's routines; a handle already finished is ignored.
    void StopRoutine(RoutineHandle handle);
    // Stops every routine this component owns.
    void StopAllRoutines();
    // How many of its routines are still running.
    size_t RoutineCount() const { return routines_.size() - routineHoles_; }

    // The first component of type T on the same object; null if none.
    template <class T>
    T* GetComponent() const;

    // The type's name as content files and logs show it.
    virtual std::string TypeName() const;

  protected:
    // 0 unless a type asks to come up earlier (negative) or later (positive).
    virtual int StartupOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that leaves one of these as it is is dropped from that call's list the first time
    // the base version runs, and every later component of the type is never put in it. So an
    // override never calls the base version (there is nothing in it to call).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Hierarchy changes, told to components that have awoken: this object got another parent
    // (SetParent), or its children were added by SetParent, moved away or reordered.
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

  private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    std::uint8_t inert_ = 0;            // the per-frame calls its type does not override, as far as seen
    bool inertKnown_ = false;           // inert_ holds its type's record
    long callIndex_[3] = {-1, -1, -1};  // place in the engine's per-frame call lists
    long startIndex_ = -1;              // place in the engine's pending-start list
    // Its routines in start order; null where one has ended (squeezed out when half are holes,
    // which moves the list to the next epoch).
    std::vector<RoutineRecord*> routines_;
    size_t routineHoles_ = 0;
    unsigned routineEpoch_ = 0;
};

}  // namespace cs
