#pragma once
#include <memory>
#include <string>
#include <vector>

namespace cs {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
  public:
    // The scene's name as scene loads use it.
    const std::string& name() const { return name_; }
    // Whether its objects are part of the game (a loaded or the persistent scene, not the staging one).
    bool isLoaded() const { return live_; }
    // How many root objects it has.
    size_t rootCount() const { return roots_.size(); }
    // Root object `i`, in order.
    GameObject* root(size_t i) const { return roots_[i].get(); }
    // Every root object, in order.
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

    std::string name_;
    // Stays false while a loaded scene is being built.
    bool live_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace cs
