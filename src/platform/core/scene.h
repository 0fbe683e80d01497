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
    const std::string& name() const { return name_; }
    bool isLoaded() const { return live_; }
    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t i) const { return roots_[i].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

    std::string name_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace cs
