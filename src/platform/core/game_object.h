#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace cs {

class Engine;
class Scene;

enum class HideFlags : unsigned { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };
// Whether `f` includes `bit`.
inline bool HasFlag(HideFlags f, HideFlags bit) {
    return (unsigned(f) & unsigned(bit)) != 0;
}

class GameObject : public Object {
  public:
    ~GameObject() override;

    // The object's own name (paths join these).
    const std::string& name() const { return name_; }
    // Renames the object; paths through it change with it.
    void SetName(std::string n) { name_ = std::move(n); }
    // The engine the object lives in.
    Engine& engine() const { return engine_; }
    // The scene the object is in; null while staged.
    Scene* scene() const { return scene_; }
    // Its position, rotation and scale.
    Transform& transform() { return transform_; }
    // The same, read-only.
    const Transform& transform() const { return transform_; }

    // Its own active flag, whatever its ancestors' flags are.
    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's, inside a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets its own flag; components below that become active or inactive get OnEnable or OnDisable now.
    void SetActive(bool active);

    // How editors and scene dumps treat the object.
    HideFlags hideFlags() const { return hideFlags_; }
    // Sets how editors and scene dumps treat the object.
    void SetHideFlags(HideFlags f) { hideFlags_ = f; }

    // Hierarchy. A null parent makes the object a root of its scene.
    GameObject* parent() const { return parent_; }
    // Moves the object under `parent`; with worldPositionStays its place on screen is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Its direct children.
    size_t childCount() const { return children_.size(); }
    // Direct child `i`, in sibling order (0 is drawn first).
    GameObject* child(size_t i) const { return children_[i].get(); }
    // Its place among its siblings, 0 first.
    int GetSiblingIndex() const;
    // Moves it to place `index` among its siblings.
    void SetSiblingIndex(int index);
    // Moves it before its siblings (drawn first, under them).
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves it after its siblings (drawn last, over them).
    void SetAsLastSibling();
    // Whether `ancestor` is this object or lies above it.
    bool IsChildOf(const GameObject& ancestor) const;
    // The topmost object above it (itself for a root).
    GameObject* root();
    // A path below this object: "Panel/Button". Empty path finds this object.
    GameObject* Find(std::string_view relativePath);
    // Full path from the scene root: "/Canvas/Panel/Button".
    std::string Path() const;
    // How logs print an object.
    std::string ToString() const { return name_ + " (GameObject)"; }

    // Components.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Adds `c`; when the object is active its Awake and OnEnable run now, its Start before its first Update.
    Component& AddComponent(std::unique_ptr<Component> c);
    // How many components it has.
    size_t componentCount() const { return components_.size(); }
    // Component `i`, in the order they were added.
    Component* component(size_t i) const { return components_[i].get(); }

    // The first component of type T (or derived from it); null if none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every component of type T, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Every component of type T here and below, depth first; inactive objects only when asked.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The first component of type T on this object or the nearest one above it.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

  private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    GameObject(Engine& e, std::string name) : engine_(e), name_(std::move(name)), transform_(*this) {}

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void SetSceneRecursive(Scene* s);
    void NotifyParentChanged();
    void NotifyChildrenChanged();

    Engine& engine_;
    std::string name_;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    HideFlags hideFlags_ = HideFlags::None;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Destroy was called on `go` or on an object above it (it may not be freed yet): whatever lies
// below is on its way out.
bool IsDoomed(const GameObject* go);
// The same for a component: it, or its object, is on its way out.
inline bool IsDoomed(const Component& c) {
    return c.IsPendingDestroy() || IsDoomed(&c.gameObject());
}
// The same for any engine object: a game object, or a component through its object.
bool IsDoomed(const Object& o);

}  // namespace cs
