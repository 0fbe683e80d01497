#pragma once
// The engine: owns scenes, objects, time, routines, the main-thread queue, the random
// generator, shared assets and the engine systems. There is no global state beyond
// Engine::Current(), the engine created last; everything else hangs off an engine.
//
// One frame, Step(dt):
//   advance time; drain the main-thread queue;
//   fixed steps (FixedUpdate, systems' FixedStep e.g. physics, fixed-step routines), as many
//     as the accumulated scaled time asks;
//   pending Starts; systems' BeforeUpdate (input); Update; routines; LateUpdate;
//   systems' LateTick (tweens); end of frame: deferred destroys, scene loads and activation,
//   systems' EndOfFrame; systems' Render.
// A scene's objects become active together at its activation; components come up in their
// start-up order (Component::StartupOrder), so that an earlier order has started before a later
// one's Awake.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/destroyed_call_check.h"
#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace cs {

// A service whose work reaches outside the process (a file in the player's folders, a window, a
// network peer) is installed by the host that starts the engine (the executable, a test
// fixture, a benchmark) with the settings it was given, and is never made on first use. Such a
// type says so with
//     static constexpr bool kInstalledByHost = true;
// Engine::Service<T>() does not compile for it; components reach it through Engine::Require<T>().
template <class T>
concept InstalledByHost = requires {
    requires T::kInstalledByHost;
};

class Engine {
  public:
    // A new engine, now the current one; `seed` starts its uniform generator (runs replay from it).
    explicit Engine(std::uint64_t seed = 5489u);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine created last that still exists; null when there is none.
    static Engine* Current();

    // One frame lasting realDeltaSeconds of real time.
    void Step(float realDeltaSeconds);
    // `frames` frames of realDeltaSeconds each.
    void StepFrames(int frames, float realDeltaSeconds) {
        for (int i = 0; i < frames; ++i) Step(realDeltaSeconds);
    }

    // Real and game time, the frame count and the time scale.
    Time& time() { return time_; }
    // The same, read-only.
    const Time& time() const { return time_; }
    // The routines of every component, resumed by the frame loop.
    RoutineScheduler& routines() { return routines_; }
    // Work that other threads post, run at the start of the next frame.
    MainThreadQueue& mainThread() { return mainThread_; }
    // The engine's seeded uniform generator that game rules draw from.
    Random& random() { return random_; }
    // The loaded scenes and scene loading.
    SceneManager& scenes() { return *scenes_; }
    // Named assets of any type (materials, shared values, content records).
    AssetRegistry& assets() { return assets_; }

    // A new active object: a root of the scene being built or of the active scene, or a child.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A new object that stays inactive, outside every scene, until Place() puts it in one:
    // fields can be filled before any callback runs.
    GameObject* CreateStaged(std::string name);
    // Puts a staged object under `parent` (a root when null); it becomes active there and its callbacks run.
    void Place(GameObject* staged, GameObject* parent, bool worldPositionStays = false);

    // Deferred to the end of the frame; handles to it test false from then on.
    void Destroy(Object* object);
    // The same for an object and everything below it.
    void Destroy(GameObject& go) { Destroy(static_cast<Object*>(&go)); }
    // Moves the object's root to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& go);

    // Active (and enabled) components of the live scenes, in hierarchy order: loaded scenes
    // in load order, then the persistent scene.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : scenes_->LiveScenes())
            for (auto& r : s->roots_) Collect<T>(*r, out, includeInactive);
        return out;
    }
    // The first of FindObjectsOfType; null if none.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // "/Root/Child" (or "Root/Child") in the live scenes; inactive objects are found too.
    GameObject* FindObject(std::string_view path);

    // A service (engine system or shared helper) of type T, made on first use; constructed
    // with (Engine&) when T allows it. Services outlive every object and die with the engine.
    // A service with effects outside the process is never made here (see InstalledByHost):
    // ask for it with Require<T>().
    template <class T>
    requires(!InstalledByHost<T>) T& Service() {
        if (T* s = FindService<T>()) return *s;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        return SetService<T>(std::move(made));
    }
    // The installed T, or null after an error line naming T (once per engine and type): the
    // caller carries on without it. For services the host installs with SetService.
    template <class T>
    T* Require() {
        if (T* s = FindService<T>()) return s;
        ReportMissingService(typeid(T));
        return nullptr;
    }
    template <class T>
    T* FindService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
        return nullptr;
    }
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        T* raw = service.get();
        EngineSystem* sys = nullptr;
        if constexpr (std::is_base_of_v<EngineSystem, T>) sys = raw;
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) {
                RemoveSystem(static_cast<T*>(s.ptr.get()));
                s.ptr = std::shared_ptr<void>(std::move(service));
                if (sys) systems_.push_back(sys);
                return *raw;
            }
        services_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service))});
        if (sys) systems_.push_back(sys);
        return *raw;
    }

    size_t activeComponentCount() const { return activeCount_; }

    // Moves on whenever an object or component is marked for destruction or freed: a cached
    // "nothing above it is going away" stays true while this is unchanged.
    std::uint64_t destroyGeneration() const { return destroyGeneration_; }
    // Moves on whenever objects already in a live scene may change places relative to each
    // other (another parent, another sibling index, another scene); a new object, which comes
    // last among its siblings, leaves it as it is.
    std::uint64_t hierarchyGeneration() const { return hierarchyGeneration_; }

    // The per-frame calls, each with a list of the components whose type overrides it.
    enum FrameCall : int { kFixedUpdate, kUpdate, kLateUpdate, kFrameCallCount };
    static constexpr const char* kFrameCallNames[kFrameCallCount] = {"FixedUpdate", "Update", "LateUpdate"};

  private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;

    template <class T>
    void Collect(GameObject& go, std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !go.activeInHierarchy_) return;
        for (auto& c : go.components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled_)) out.push_back(t);
        for (auto& ch : go.children_) Collect<T>(*ch, out, includeInactive);
    }
    template <class T>
    void RemoveSystem(T* old) {
        if constexpr (std::is_base_of_v<EngineSystem, T>)
            std::erase(systems_, static_cast<EngineSystem*>(old));
    }
    void ReportMissingService(const std::type_info& type);

    // Lifecycle plumbing.
    void RefreshActive(GameObject& go, bool parentActive);
    void SetActiveInHierarchy(GameObject& go, bool parentActive);
    void ScanStartupOrders(const GameObject& go, int& lowest, int& highest) const;
    struct Waiting {
        int order;
        Ref<Component> component;
    };
    void MarkActive(GameObject& go, std::vector<Waiting>& waiting);
    // Objects that become active in one step (the roots of a scene, or one object and its
    // children), brought up in start-up order: see Component::StartupOrder.
    void ActivateTogether(std::span<GameObject* const> roots);
    void AwakeAndEnable(Component& c);
    void DoEnable(Component& c);
    void DoDisable(Component& c);
    void ComponentGone(Component& c);
    void DropFrameCall(Component& c, FrameCall call);
    void Unlist(Component& c);
    void StopRoutinesBelow(GameObject& go);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void CallOnDestroy(GameObject& go);
    void RunPendingStarts();
    void ProcessDestroys();
    void CompactActive();
    // Components enabled during the pass wait for the next frame.
    template <class F>
    void ForActive(FrameCall call, F&& f) {
        std::vector<Component*>& list = calls_[call].list;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = list[i]; c && c->started_) {
                const bool doomed = DestroyedCallCheck::Enabled() && IsDoomed(*c);
                f(*c);
                // A type's first call of a base version only drops it from the list: not a call it takes.
                if (doomed && list[i] == c) DestroyedCallCheck::Note(*c, kFrameCallNames[call]);
            }
    }

    Time time_;
    Random random_;
    MainThreadQueue mainThread_;
    AssetRegistry assets_;
    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    std::vector<ServiceEntry> services_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::type_index> missingReported_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    Scene* buildTarget_ = nullptr;  // the scene a builder is filling
    // Active components in the order they were enabled, one list per frame call; a slot emptied
    // by a disable stays null until the end of the frame.
    struct CallList {
        std::vector<Component*> list;
        size_t live = 0;
    };
    CallList calls_[kFrameCallCount];
    size_t activeCount_ = 0;
    // Per component type, the frame calls it was seen not to override.
    std::unordered_map<std::type_index, std::uint8_t> inertByType_;
    std::uint64_t destroyGeneration_ = 1;
    std::uint64_t hierarchyGeneration_ = 1;
    std::vector<Component*> pendingStart_;
    std::vector<std::shared_ptr<Anchor>> destroyQueue_;
    Engine* previous_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace cs
