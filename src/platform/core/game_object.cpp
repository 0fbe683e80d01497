/*
 * Keeps the object tree. A unique_ptr in the parent's child list, or in the scene's root list for
 * an object without a parent, owns each object. Reparenting carries that pointer from one list to
 * the other, then settles scene, transform and active state before the parent and children
 * callbacks run. Engine counters record destruction and moves.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs {

GameObject::~GameObject() {
    // Children first, then own components; callbacks already ran in Engine::DestroyNow.
    children_.clear();
    components_.clear();
    // Runs once per freed object, so a parent with two childless children raises the counter by
    // three.
    ++engine_.destroyGeneration_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root takes its scene's live flag in place of a parent's state; with no scene it counts as
    // inactive.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live_);
    engine_.RefreshActive(*this, parentActive);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == &ancestor) return true;
    return false;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // A staged object given a null parent still has to move into a real scene, so it does not
    // return here.
    if (parent == parent_ && (parent || scene_ != &engine_.scenes().stagingScene())) return;
    // IsChildOf also matches the object itself, so self-parenting is refused too; a loop would
    // make the walks up parent_ endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot make " + ToString() + " a child of its own descendant " + parent->ToString());
        return;
    }
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();

    GameObject* oldParent = parent_;
    // Placing a staged object moves nothing that was already in a scene.
    if (scene_ != &engine_.scenes().stagingScene()) ++engine_.hierarchyGeneration_;
    // Siblings() reads parent_ and scene_, so the old list must be fetched before either changes;
    // `self` keeps the object alive between lists.
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    Scene* target = parent ? parent->scene_ : scene_;
    if (!parent && scene_ == &engine_.scenes().stagingScene()) {
        Scene* active = engine_.buildTarget_ ? engine_.buildTarget_ : engine_.scenes().activeScene();
        target = active;
    }
    parent_ = parent;
    SetSceneRecursive(target);
    Siblings().push_back(std::move(self));

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // World scale 6 under a parent scaled 2 gives local 3; an axis where the parent is 0 gets
        // 0, avoiding a division by zero.
        const glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.f);
        transform_.SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f,
                                           ps.y != 0 ? worldScale.y / ps.y : 0.f,
                                           ps.z != 0 ? worldScale.z / ps.z : 0.f));
    }
    const bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ && scene_->live_);
    engine_.RefreshActive(*this, parentActive);
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
    NotifyParentChanged();
}

void GameObject::NotifyParentChanged() {
    // Indexing with a fresh size each round keeps the loop valid if a callback adds a component.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_) components_[i]->OnTransformParentChanged();
}

void GameObject::NotifyChildrenChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_) components_[i]->OnTransformChildrenChanged();
}

int GameObject::GetSiblingIndex() const {
    auto& list = Siblings();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = Siblings();
    const int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    ++engine_.hierarchyGeneration_;
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    // `to` is the final index even after the erase: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list.insert(list.begin() + to, std::move(self));
    if (parent_) parent_->NotifyChildrenChanged();
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// Empty parts are skipped, so "/Panel//Button" equals "Panel/Button". Only the first child with a
// matching name is followed: if that one lacks the next part, the result is null.
GameObject* GameObject::Find(std::string_view path) {
    GameObject* g = this;
    while (!path.empty() && g) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        GameObject* next = nullptr;
        for (auto& c : g->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        g = next;
    }
    return g;
}

std::string GameObject::Path() const {
    std::string p = "/" + name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = "/" + g->name_ + p;
    return p;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before AwakeAndEnable, so the component can reach its object from its first callback.
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_) engine_.AwakeAndEnable(ref);
    return ref;
}

bool IsDoomed(const GameObject* go) {
    for (; go; go = go->parent())
        if (go->IsPendingDestroy()) return true;
    return false;
}

bool IsDoomed(const Object& o) {
    // A component is also doomed through its object, so it takes its own overload.
    if (auto* c = dynamic_cast<const Component*>(&o)) return IsDoomed(*c);
    return o.IsPendingDestroy() || IsDoomed(dynamic_cast<const GameObject*>(&o));
}

}  // namespace cs
