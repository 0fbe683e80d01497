#pragma once
// The enabled components of one kind, in hierarchy order (loaded scenes in load order, then the
// persistent scene; depth first within each), as FindObjectsOfType would find them, without a
// search of every object. Components join when enabled and leave when disabled or destroyed;
// the order is worked out again only after a join, a leave or a move in the hierarchy
// (Engine::hierarchyGeneration).
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace cs {

namespace detail {
// Keeps the active and enabled components of `entries` (dropping the dead and repeated ones)
// and puts them in hierarchy order.
void SortInHierarchyOrder(Engine& engine, std::vector<Ref<Component>>& entries);
}  // namespace detail

template <class T>
class EnabledList {
  public:
    // Notes a component that became active and enabled.
    void Add(T* c) {
        entries_.push_back(Ref<Component>(c));
        stale_ = true;
        // Left entries pile up while nobody asks for the order (no camera): drop them now and then.
        if (entries_.size() > 2 * ordered_.size() + 64) InHierarchyOrder(c->engine());
    }
    // Left in place: the next ordering drops it (a component enabled again meanwhile is kept once).
    void Remove(T*) { stale_ = true; }

    // The active and enabled components, each once, in hierarchy order; reordered only after a change.
    const std::vector<T*>& InHierarchyOrder(Engine& engine);

  private:
    std::vector<Ref<Component>> entries_;
    std::vector<T*> ordered_;
    std::uint64_t generation_ = 0;
    bool stale_ = true;
};

template <class T>
const std::vector<T*>& EnabledList<T>::InHierarchyOrder(Engine& engine) {
    if (!stale_ && generation_ == engine.hierarchyGeneration()) return ordered_;
    detail::SortInHierarchyOrder(engine, entries_);
    ordered_.clear();
    for (const Ref<Component>& r : entries_) ordered_.push_back(static_cast<T*>(r.Get()));
    generation_ = engine.hierarchyGeneration();
    stale_ = false;
    return ordered_;
}

}  // namespace cs
