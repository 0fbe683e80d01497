#pragma once
// Scene loading. A scene is built by a builder found by name (registered directly, or produced
// by a provider such as the scene-file loader). Loads happen at the end of the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene.h"

namespace cs {

class Engine;

// Fills a fresh scene with objects; returns false (after logging why) when it cannot.
using SceneBuilder = std::function<bool(Engine&, Scene&)>;

// A background load: progress climbs to 0.9 and holds there while activation is held back; the
// scene is built in the frame it reaches 0.9, its objects inactive and outside the live scenes.
// It reaches 1 (isDone) once the scene has been placed and activated, or once its activation
// failed (failed: the scene could not be built, reported when activation comes; no
// scene-loaded notification follows).
class AsyncOperation {
  public:
    // How far the load is: 0 to 0.9 while reading, 1 once activated (or failed).
    float progress() const { return progress_; }
    // Whether the load has ended, activated or failed.
    bool isDone() const { return done_; }
    // Whether the scene could not be built.
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    // The scene being loaded.
    const std::string& sceneName() const { return name_; }

  private:
    friend class SceneManager;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    SceneBuilder builder_;
    float progress_ = 0.f;
    bool done_ = false, failed_ = false;
};

class SceneManager {
  public:
    // Makes the persistent and the staging scenes, and an empty "Untitled" scene that is active until a load.
    explicit SceneManager(Engine& e);
    ~SceneManager();

    // Makes `name` loadable with `builder` (replacing an earlier builder of that name).
    void Register(const std::string& name, SceneBuilder builder);
    // Consulted for names that were not registered; returns an empty builder for unknown ones.
    void SetProvider(std::function<SceneBuilder(const std::string&)> provider) {
        provider_ = std::move(provider);
    }
    // Whether a scene of that name can be loaded (registered or given by the provider).
    bool Exists(const std::string& name) const;

    // Replaces (Single) or joins (Additive) the loaded scenes at the end of this frame.
    // False, with an error logged, for a scene that does not exist.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null, with an error logged, for a scene that does not exist.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Frames a background load takes to reach 0.9 (the work of reading the scene, spread out).
    void SetBackgroundLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // The scene of the last Single load ("Untitled" before any); additive loads leave it.
    Scene* activeScene() const { return active_; }
    // The loaded scene of that name; null if none is loaded.
    Scene* GetSceneByName(const std::string& name) const;
    // How many scenes are loaded (the persistent and the staging scenes aside).
    size_t sceneCount() const { return loaded_.size(); }
    // Loaded scene `i`, in load order.
    Scene* GetSceneAt(size_t i) const { return loaded_[i].get(); }
    // The scene of objects that survive scene loads.
    Scene& persistentScene() const { return *persistent_; }
    // Where objects wait, inactive, until placed in a scene (used while building from data).
    Scene& stagingScene() const { return *staging_; }

    // (scene, mode), after the new scene's objects have run Awake and OnEnable.
    Event<const Scene&, LoadSceneMode> sceneLoaded;

    // Called by the engine at the end of each frame.
    void EndOfFrame();
    // Destroys every scene's objects: the loaded, the persistent and the staging ones.
    void UnloadAll();
    // Every scene whose objects are part of the game, in order: loaded scenes, then persistent.
    std::vector<Scene*> LiveScenes() const;
    // Scenes built by background loads that wait for their activation, oldest first.
    std::vector<Scene*> WaitingScenes() const;

  private:
    SceneBuilder Resolve(const std::string& name) const;
    // The scene made by `builder`, its objects inactive; null (logged, nothing left of it) when
    // the builder failed.
    std::unique_ptr<Scene> Build(const std::string& name, const SceneBuilder& builder);
    // Replaces (Single) or joins the loaded scenes with a built scene and activates its objects.
    void Place(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    // Build and Place; false when the builder failed: the scenes loaded before then stay as they were.
    bool Activate(const std::string& name, LoadSceneMode mode, const SceneBuilder& builder);
    void UnloadScene(Scene& s);

    Engine& engine_;
    std::map<std::string, SceneBuilder> builders_;
    std::function<SceneBuilder(const std::string&)> provider_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_, staging_;
    Scene* active_ = nullptr;
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        SceneBuilder builder;
    };
    std::vector<Pending> pending_;
    struct Background {
        std::shared_ptr<AsyncOperation> op;
        int frames = 0;
        bool tried = false;            // built, or the build failed
        std::unique_ptr<Scene> built;  // null until then, and when the build failed
    };
    std::vector<Background> async_;
    int loadFrames_ = 2;
};

}  // namespace cs
