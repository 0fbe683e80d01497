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
inline bool HasFlag(HideFlags f, HideFlags bit) {
    return (unsigned(f) & unsigned(bit)) != 0;
}

class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Engine& engine() const { return engine_; }
    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's, inside a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags f) { hideFlags_ = f; }

    // Hierarchy. A null parent makes the object a root of its scene.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject& ancestor) const;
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
    Component& AddComponent(std::unique_ptr<Component> c);
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return components_[i].get(); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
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
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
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
inline bool IsDoomed(const Component& c) {
    return c.IsPendingDestroy() || IsDoomed(&c.gameObject());
}
// The same for any engine object: a game object, or a component through its object.
bool IsDoomed(const Object& o);

}  // namespace cs
