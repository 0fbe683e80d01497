/*
 * Drives the frame and the lives of objects and components. Step advances the clocks, runs the
 * fixed steps and per-frame calls, and frees what was destroyed at its end. Activation passes from
 * RefreshActive through ActivateTogether to AwakeAndEnable and DoEnable, which enters a component
 * in the call lists and the pending-start list. Those lists hold plain pointers and each component
 * remembers its own indices, so a removal blanks a slot and CompactActive closes the gaps later.
 * Callbacks may destroy, disable or reactivate objects, so flags are set before a callback and
 * tested again after it.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"

namespace cs {
namespace {
Engine* g_current = nullptr;

// Empties a component's slot in one per-frame call list (the list is compacted at the end of
// the frame).
void Vacate(std::vector<Component*>& list, size_t& live, long& at) {
    // -1 means not listed, so a second call changes nothing and the live count stays right.
    // Erasing the slot instead would shift the later components away from their remembered indices
    // and disturb a pass over the list.
    if (at < 0) return;
    list[static_cast<size_t>(at)] = nullptr;
    at = -1;
    --live;
}
}  // namespace

Engine::Engine(std::uint64_t seed) : random_(seed), routines_(time_) {
    // Made in the body rather than the initialiser list, so every other member already exists when
    // the manager receives the engine.
    scenes_ = std::make_unique<SceneManager>(*this);
    previous_ = g_current;
    g_current = this;
    Log::SetFrameClock(0, 0.0);  // a new run's start-up lines come before its first frame
}

Engine::~Engine() {
    // Scenes go while services and systems still exist, because OnDisable and OnDestroy code may
    // call on them. The systems list holds plain pointers into the services, so it is emptied
    // before they are freed.
    tearingDown_ = true;
    scenes_->UnloadAll();
    scenes_.reset();
    // Services last, newest first: objects may have used them in their OnDestroy.
    systems_.clear();
    while (!services_.empty()) services_.pop_back();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::ReportMissingService(const std::type_info& type) {
    const std::type_index key(type);
    if (std::find(missingReported_.begin(), missingReported_.end(), key) != missingReported_.end()) return;
    missingReported_.push_back(key);
    Log::Error("No " + SimpleTypeName(type) +
               " is installed: the host must install it before the game uses it");
}

void Engine::Step(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // negative or not a number
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDeltaTime_ = dt;
    t.deltaTime_ = dt * t.timeScale_;
    t.unscaledTime_ += dt;
    t.time_ += t.deltaTime_;
    Log::SetFrameClock(t.frameCount_, t.time_);

    // The clocks have already moved, so posted work sees the new frame's time, and components it
    // creates can start just below.
    mainThread_.Drain();

    RunPendingStarts();
    // Read once a frame: a fixed step length changed during a FixedUpdate takes effect from the
    // next frame.
    const double step = t.fixedDeltaTime_;
    // A frame runs at most the maximum allowed timestep's worth of fixed steps: a long frame or a
    // huge time scale would otherwise run steps without end (or forever, once the clock is too
    // large for one step to move it). The fixed clock drops the game time beyond that.
    const long long maxSteps =
        std::max(1LL, static_cast<long long>(Time::kMaximumAllowedTimestep / step + 1e-6));
    long long steps = 0;
    // A small tolerance so that 0.02 s frames give one step each despite rounding.
    while (t.fixedTime_ + step <= t.time_ + 1e-9) {
        // With a step of 0.02 s and a maximum of 0.1 s, maxSteps is 5. The sixth pass finds steps
        // at 5, drops the backlog and leaves steps at 6, which tells the test after the loop that
        // this frame overran.
        if (steps++ == maxSteps) {
            const double dropped = t.time_ - t.fixedTime_;
            t.fixedTime_ = t.time_;
            // Once per run of such frames, so a steady overload writes one line, not one a frame.
            if (!t.droppingFixedTime_)
                Log::Warning(
                    fmt::format("Frame {}: the fixed steps fell {:.3g} s behind the game clock; that time is "
                                "dropped (at most {} steps a frame)",
                                t.frameCount_, dropped, maxSteps));
            t.droppingFixedTime_ = true;
            break;
        }
        t.fixedTime_ += step;
        ++t.fixedStepCount_;
        t.inFixedStep_ = true;
        ForActive(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        // Walked by index because a call may create a service that appends itself to systems_; an
        // iterator would not survive the vector growing.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();
        routines_.ResumeFixedStep();
        t.inFixedStep_ = false;
        // Components enabled during this step get their Start before the next FixedUpdate, which
        // skips components that have not started.
        RunPendingStarts();
    }
    // A frame that kept up allows the warning to be written again at the next overload.
    if (steps <= maxSteps) t.droppingFixedTime_ = false;

    RunPendingStarts();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate();
    ForActive(kUpdate, [](Component& c) { c.Update(); });
    routines_.ResumeFrame();
    ForActive(kLateUpdate, [](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateTick();

    // Destroys run before the scene work, and again after it for whatever that work or its
    // callbacks queued. Compaction follows both, since each disable leaves empty slots.
    ProcessDestroys();
    scenes_->EndOfFrame();
    ProcessDestroys();
    CompactActive();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    // In both branches the object is linked to its owner before RefreshActive, so that any
    // activation finds it in its final place. A root is active only if its scene is live; a child
    // follows its parent.
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(go));
        RefreshActive(*raw, parent->activeInHierarchy_);
    } else {
        Scene* s = buildTarget_ ? buildTarget_ : scenes_->activeScene();
        // Made while scenes are being swapped or torn down: park it, inactive, in staging.
        if (!s) s = &scenes_->stagingScene();
        raw->scene_ = s;
        s->roots_.push_back(std::move(go));
        RefreshActive(*raw, s->live_);
    }
    return raw;
}

// Nothing here calls RefreshActive, which is what keeps the object inactive while it is being
// filled.
GameObject* Engine::CreateStaged(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    Scene& staging = scenes_->stagingScene();
    raw->scene_ = &staging;
    staging.roots_.push_back(std::move(go));
    return raw;
}

void Engine::Place(GameObject* staged, GameObject* parent, bool worldPositionStays) {
    staged->SetParent(parent, worldPositionStays);
}

void Engine::Destroy(Object* object) {
    // The flag keeps an object from being queued twice. The anchor is queued rather than the
    // pointer, because the object may be freed earlier, for instance along with its parent.
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    ++destroyGeneration_;
    destroyQueue_.push_back(object->anchor());
    // Its routines stop at once: a destroyed object's routine never resumes, not even in the
    // rest of this frame (its object is freed only at the end of it).
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->RoutineCount() > 0) routines_.StopAll(c);
    } else if (auto* go = dynamic_cast<GameObject*>(object)) {
        StopRoutinesBelow(*go);
    }
}

// Goes through the whole subtree because Destroy marks only the object it was given, not those
// below it.
void Engine::StopRoutinesBelow(GameObject& go) {
    for (auto& c : go.components_)
        if (c->RoutineCount() > 0) routines_.StopAll(c.get());
    for (auto& ch : go.children_) StopRoutinesBelow(*ch);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    // The whole tree moves, not just the given object: ownership is held by the scene's root list,
    // so only a root can change scenes.
    GameObject* root = go.root();
    Scene& target = scenes_->persistentScene();
    if (root->scene_ == &target) return;
    auto& from = root->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [root](auto& p) { return p.get() == root; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // Must be read before SetSceneRecursive replaces scene_. A root from a live scene keeps its
    // active state and gets no callbacks again; one from a scene not yet live is activated now.
    const bool wasLive = root->scene_->live_;
    ++hierarchyGeneration_;
    root->SetSceneRecursive(&target);
    target.roots_.push_back(std::move(self));
    if (!wasLive) RefreshActive(*root, true);
}

GameObject* Engine::FindObject(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "A/B/C" gives the root name "A" and the rest "B/C"; without a slash the whole path is the
    // root name. Several roots may share a name, so the search goes on when one of them lacks the
    // rest of the path.
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : scenes_->LiveScenes())
        for (auto& r : s->roots_)
            if (r->name_ == rootName)
                if (GameObject* g = r->Find(rest)) return g;
    return nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------

void Engine::RefreshActive(GameObject& go, bool parentActive) {
    // Only a real change to active needs the start-up ordering. Deactivation, or no change at all,
    // goes straight to SetActiveInHierarchy.
    if (go.activeSelf_ && parentActive && !go.activeInHierarchy_) {
        GameObject* roots[] = {&go};
        ActivateTogether(roots);
        return;
    }
    SetActiveInHierarchy(go, parentActive);
}

void Engine::ScanStartupOrders(const GameObject& go, int& lowest, int& highest) const {
    // An object switched off itself keeps everything below it inactive, so the walk ends there.
    // MarkActive uses the same test and so covers the same objects.
    if (!go.activeSelf_ || go.activeInHierarchy_) return;
    for (auto& c : go.components_) {
        // Only what will run Awake or OnEnable now.
        if (c->awoken_ && (!c->enabled_ || c->enableCalled_)) continue;
        const int order = c->StartupOrder();
        lowest = std::min(lowest, order);
        highest = std::max(highest, order);
    }
    for (auto& ch : go.children_) ScanStartupOrders(*ch, lowest, highest);
}

void Engine::MarkActive(GameObject& go, std::vector<Waiting>& waiting) {
    if (!go.activeSelf_ || go.activeInHierarchy_) return;
    // Set across the tree before any callback, so that the first Awake already sees the later
    // objects as active. The entries are Refs because those callbacks may destroy components still
    // waiting.
    go.activeInHierarchy_ = true;
    for (auto& c : go.components_) waiting.push_back({c->StartupOrder(), Ref<Component>(c.get())});
    for (auto& ch : go.children_) MarkActive(*ch, waiting);
}

void Engine::ActivateTogether(std::span<GameObject* const> roots) {
    int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
    for (GameObject* r : roots) ScanStartupOrders(*r, lowest, highest);
    // Also true when the scan found no component to bring up, as lowest then stays at the largest
    // int and highest at the smallest.
    if (lowest >= highest) {
        // One start-up order (the usual case): object by object, in hierarchy order.
        for (GameObject* r : roots)
            if (r->activeSelf_ && !r->activeInHierarchy_) SetActiveInHierarchy(*r, true);
        return;
    }
    // Several: the whole tree counts as active at once, and its components come up an order at
    // a time (in hierarchy order within one), each order started before the next one wakes.
    std::vector<Waiting> waiting;
    for (GameObject* r : roots) MarkActive(*r, waiting);
    // The sort has to be stable: equal orders keep the hierarchy order in which MarkActive listed
    // them.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    for (size_t i = 0; i < waiting.size();) {
        // With orders -10, 0, 0 the first group is the single -10, which wakes and starts; the
        // second is both zeros, which only wake.
        size_t end = i;
        while (end < waiting.size() && waiting[end].order == waiting[i].order) ++end;
        for (size_t k = i; k < end; ++k)
            if (Component* c = waiting[k].component.Get(); c && c->owner_->activeInHierarchy_)
                AwakeAndEnable(*c);
        // The last group is left to RunPendingStarts. Earlier groups are in the pending list too,
        // but started_ makes it pass over them.
        if (end < waiting.size())
            for (size_t k = i; k < end; ++k)
                if (Component* c = waiting[k].component.Get();
                    c && c->enableCalled_ && !c->started_ && !IsDoomed(*c)) {
                    c->started_ = true;
                    c->Start();
                }
        i = end;
    }
}

void Engine::SetActiveInHierarchy(GameObject& go, bool parentActive) {
    const bool now = go.activeSelf_ && parentActive;
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    // A callback below may free this object or flip its state. The nested call has then dealt with
    // the new state, so each loop stops as soon as the object is gone or its flag no longer
    // matches.
    Ref<GameObject> self(&go);
    if (now) {
        // Own components come before children, and indexing lets a callback add more components
        // while the loop runs.
        for (size_t i = 0; i < go.components_.size(); ++i) {
            if (!self || !go.activeInHierarchy_) return;
            AwakeAndEnable(*go.components_[i]);
        }
        for (size_t i = 0; i < go.children_.size(); ++i) {
            if (!self || !go.activeInHierarchy_) return;
            SetActiveInHierarchy(*go.children_[i], true);
        }
    } else {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            if (!self || go.activeInHierarchy_) return;
            if (go.components_[i]->enableCalled_) DoDisable(*go.components_[i]);
        }
        for (size_t i = 0; i < go.children_.size(); ++i) {
            if (!self || go.activeInHierarchy_) return;
            SetActiveInHierarchy(*go.children_[i], false);
        }
    }
}

void Engine::AwakeAndEnable(Component& c) {
    Ref<Component> alive(&c);
    if (!c.awoken_) {
        // Set before the call, so that a reactivation from inside Awake cannot run it a second
        // time. Awake runs even on a disabled component; only OnEnable waits for the enabled flag.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have destroyed or disabled the component, deactivated its object or already led to
    // its OnEnable, so everything is tested afresh, with alive first because the other tests read
    // c.
    if (alive && c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy_) DoEnable(c);
}

void Engine::DoEnable(Component& c) {
    c.enableCalled_ = true;
    if (!c.inertKnown_) {
        c.inertKnown_ = true;
        // typeid gives the actual derived type. A type not seen before gets 0 and joins all three
        // lists; one known to override only LateUpdate has bits 0 and 1 set, value 3, and joins
        // just the third.
        c.inert_ = inertByType_.try_emplace(std::type_index(typeid(c)), std::uint8_t{0}).first->second;
    }
    for (int k = 0; k < kFrameCallCount; ++k) {
        if (c.inert_ & (1u << k)) continue;
        c.callIndex_[k] = static_cast<long>(calls_[k].list.size());
        calls_[k].list.push_back(&c);
        ++calls_[k].live;
    }
    ++activeCount_;
    if (!c.started_ && c.startIndex_ < 0) {  // once, though disabled and enabled again meanwhile
        c.startIndex_ = static_cast<long>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
    // Last, when all the bookkeeping is done: OnEnable may disable the component at once, and
    // DoDisable needs the indices and the count to be in place.
    c.OnEnable();
}

void Engine::Unlist(Component& c) {
    for (int k = 0; k < kFrameCallCount; ++k) Vacate(calls_[k].list, calls_[k].live, c.callIndex_[k]);
}

void Engine::DropFrameCall(Component& c, FrameCall call) {
    const auto bit = static_cast<std::uint8_t>(1u << call);
    // The component's own copy is updated as well, since DoEnable reads the type's record only
    // once per component. Others of the type already listed leave when their own base version
    // runs.
    c.inert_ |= bit;
    inertByType_[std::type_index(typeid(c))] |= bit;
    Vacate(calls_[call].list, calls_[call].live, c.callIndex_[call]);
}

void Engine::DoDisable(Component& c) {
    const bool wasListed = c.enableCalled_;
    // Cleared before OnDisable so the component already counts as inactive there. Its
    // pending-start entry stays, and RunPendingStarts skips it unless it has been enabled again by
    // then.
    c.enableCalled_ = false;
    Unlist(c);
    if (wasListed) --activeCount_;
    routines_.StopAll(&c);
    c.OnDisable();
}

void Engine::ComponentGone(Component& c) {
    // Removes the plain pointers the engine still holds to a component that is going away. No
    // callback runs here, unlike in DoDisable.
    ++destroyGeneration_;
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        --activeCount_;
    }
    Unlist(c);
    // Components are never freed while a batch of Starts runs: the list is the only place left.
    if (c.startIndex_ >= 0) pendingStart_[static_cast<size_t>(c.startIndex_)] = nullptr;
    if (c.RoutineCount() > 0) routines_.StopAll(&c);
}

void Engine::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Swapped out so that Starts which enable more components fill a fresh list, not the one
        // being walked. The outer loop then starts those too, within the same call.
        batch.swap(pendingStart_);
        // Before any Start runs: one may enable a component again, which queues it anew.
        for (Component* c : batch)
            if (c) c->startIndex_ = -1;
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c || c->started_ || !c->enableCalled_) continue;
            // A copy destroyed before its first frame (a duplicate manager) never starts.
            if (IsDoomed(*c)) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::CallOnDestroy(GameObject& go) {
    // A component that never awoke gets no OnDestroy. Parents are told before their children, and
    // nothing in the tree is freed by this walk itself.
    for (size_t i = 0; i < go.components_.size(); ++i)
        if (go.components_[i]->awoken_) go.components_[i]->OnDestroy();
    for (size_t i = 0; i < go.children_.size(); ++i) CallOnDestroy(*go.children_[i]);
}

void Engine::DestroyNow(GameObject& go) {
    Ref<GameObject> alive(&go);
    go.pendingDestroy_ = true;
    ++destroyGeneration_;
    if (go.activeInHierarchy_) {
        go.activeSelf_ = false;  // keeps OnDisable code from re-activating it
        // Disables the whole tree first, so every OnDisable comes before the first OnDestroy.
        RefreshActive(go, false);
    }
    if (!alive) return;
    CallOnDestroy(go);
    if (!alive) return;
    auto& list = go.Siblings();
    // Searched for only now, because the callbacks may have changed the siblings.
    auto it = std::find_if(list.begin(), list.end(), [&go](auto& p) { return p.get() == &go; });
    if (it == list.end()) return;
    // Ownership is taken out before the erase, so the destructor runs once the sibling list is
    // consistent again and not in the middle of changing it.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    Ref<Component> alive(&c);
    c.pendingDestroy_ = true;
    ++destroyGeneration_;
    // Same order as for an object: OnDisable, OnDestroy, then removal from the owner's list before
    // freeing. Either callback may already have freed the component, hence the tests of alive.
    if (c.enableCalled_) DoDisable(c);
    if (alive && c.awoken_) c.OnDestroy();
    if (!alive) return;
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();
}

void Engine::ProcessDestroys() {
    // Callbacks may destroy further objects; these land in the emptied queue and are handled in
    // another round, so the queue is empty on return.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<Anchor>> batch;
        batch.swap(destroyQueue_);
        for (auto& a : batch) {
            Object* o = a->object;
            // Already freed, for example a child queued after its parent in the same batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void Engine::CompactActive() {
    for (int k = 0; k < kFrameCallCount; ++k) {
        CallList& calls = calls_[k];
        // As many slots as live entries means there are no holes and the indices are already
        // right.
        if (calls.list.size() == calls.live) continue;
        size_t w = 0;
        for (Component* c : calls.list) {
            if (!c) continue;
            c->callIndex_[k] = static_cast<long>(w);
            // Writing into the list being read is fine because w never passes the read position.
            // [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
            calls.list[w++] = c;
        }
        calls.list.resize(w);
    }
    // Holes here come from ComponentGone. The indices must be rewritten along with the moves, or a
    // later ComponentGone would blank another component's entry.
    size_t w = 0;
    for (Component* c : pendingStart_) {
        if (!c) continue;
        c->startIndex_ = static_cast<long>(w);
        pendingStart_[w++] = c;
    }
    pendingStart_.resize(w);
}

}  // namespace cs
