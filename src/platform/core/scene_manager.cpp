#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs {

SceneManager::SceneManager(Engine& e) : engine_(e) {
    persistent_.reset(new Scene("DontDestroyOnLoad", true));
    staging_.reset(new Scene("Staging", false));
    // Until a scene is loaded, objects go to an empty scene of their own.
    loaded_.emplace_back(new Scene("Untitled", true));
    active_ = loaded_.back().get();
}

SceneManager::~SceneManager() {
    UnloadAll();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

SceneBuilder SceneManager::Resolve(const std::string& name) const {
    if (auto it = builders_.find(name); it != builders_.end()) return it->second;
    if (provider_) return provider_(name);
    return {};
}

bool SceneManager::Exists(const std::string& name) const {
    return static_cast<bool>(Resolve(name));
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneBuilder b = Resolve(name);
    if (!b) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        return false;
    }
    pending_.push_back({name, mode, std::move(b)});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    SceneBuilder b = Resolve(name);
    if (!b) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it does not exist");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    op->mode_ = mode;
    op->builder_ = std::move(b);
    async_.push_back({op, 0, false, nullptr});
    return op;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : loaded_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LiveScenes() const {
    std::vector<Scene*> out;
    for (auto& s : loaded_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

std::vector<Scene*> SceneManager::WaitingScenes() const {
    std::vector<Scene*> out;
    for (auto& b : async_)
        if (b.built) out.push_back(b.built.get());
    return out;
}

void SceneManager::EndOfFrame() {
    // Loads asked for at once, in order.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) Activate(p.name, p.mode, p.builder);

    // Background loads advance once a frame, build their scene when they reach 0.9 (a loading
    // screen that holds the scene back has time to spare then) and activate when allowed,
    // oldest first.
    for (size_t i = 0; i < async_.size();) {
        auto op = async_[i].op;
        const int frames = ++async_[i].frames;
        const bool ready = frames >= loadFrames_;  // by frames: 0.9 * 3 / 3 is not 0.9
        op->progress_ = ready ? 0.9f : 0.9f * float(frames) / float(loadFrames_);
        if (ready && !async_[i].tried) {
            async_[i].tried = true;
            // The builder may ask for more loads (appended, so index i still holds this one).
            std::unique_ptr<Scene> built = Build(op->name_, op->builder_);
            async_[i].built = std::move(built);
        }
        if (ready && op->allowSceneActivation) {
            std::unique_ptr<Scene> built = std::move(async_[i].built);
            async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
            // A scene that could not be built ends the load too, reported as failed.
            op->failed_ = !built;
            if (built) Place(std::move(built), op->mode_);
            op->progress_ = 1.f;
            op->done_ = true;
            continue;
        }
        ++i;
    }
}

bool SceneManager::Activate(const std::string& name, LoadSceneMode mode, const SceneBuilder& builder) {
    // Built before the scenes it replaces go, so that a scene that cannot be built leaves the
    // player where they were rather than on an empty screen.
    std::unique_ptr<Scene> scene = Build(name, builder);
    if (!scene) return false;
    Place(std::move(scene), mode);
    return true;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name, const SceneBuilder& builder) {
    auto scene = std::unique_ptr<Scene>(new Scene(name, false));
    engine_.buildTarget_ = scene.get();
    const bool ok = builder(engine_, *scene);
    engine_.buildTarget_ = nullptr;
    if (!ok) {
        Log::Error("Scene '" + name + "' could not be built");
        UnloadScene(*scene);
        return nullptr;
    }
    return scene;
}

void SceneManager::Place(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    // Built objects stay inactive until the old scenes are unloaded, so the old scene still ends
    // before the new one awakes.
    Scene* s = scene.get();
    if (mode == LoadSceneMode::Single) {
        auto old = std::move(loaded_);
        loaded_.clear();
        for (auto& o : old) UnloadScene(*o);
        active_ = nullptr;
    }
    loaded_.push_back(std::move(scene));
    ++engine_.hierarchyGeneration_;
    if (mode == LoadSceneMode::Single || !active_) active_ = s;
    s->live_ = true;
    // A snapshot: a root may leave the scene while it activates (a persistent manager's Awake
    // moves it to the persistent scene), which must not skip the roots after it.
    std::vector<GameObject*> roots;
    roots.reserve(s->roots_.size());
    for (auto& r : s->roots_) roots.push_back(r.get());
    // All at once, so that the start-up order holds across the scene's roots.
    engine_.ActivateTogether(roots);
    sceneLoaded.Invoke(*s, mode);
}

void SceneManager::UnloadScene(Scene& s) {
    // Objects that are never saved with a scene outlive it.
    for (size_t i = 0; i < s.roots_.size();) {
        GameObject& r = *s.roots_[i];
        if (HasFlag(r.hideFlags(), HideFlags::DontSave) && !engine_.tearingDown_) {
            engine_.DontDestroyOnLoad(r);
            continue;
        }
        ++i;
    }
    while (!s.roots_.empty()) engine_.DestroyNow(*s.roots_.front());
}

void SceneManager::UnloadAll() {
    for (auto& b : async_)
        if (b.built) UnloadScene(*b.built);
    async_.clear();
    for (auto& s : loaded_) UnloadScene(*s);
    loaded_.clear();
    active_ = nullptr;
    if (persistent_) UnloadScene(*persistent_);
    if (staging_) UnloadScene(*staging_);
}

}  // namespace cs
