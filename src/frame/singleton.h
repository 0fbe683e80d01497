#pragma once
// The two ways of reaching a manager from anywhere.
//   Singleton<T>: the active T of the loaded scenes, or a new hidden one.
//   SingletonPersistent<T>: the same lookup; the first instance to be created marks its object
//   to survive scene loads, and later copies (a scene loaded again) destroy their object. These
//   managers come up first among objects activated together (see Component::StartupOrder): a
//   screen shown at the start of its scene sees them started, with their state loaded.
// The remembered instance is a weak handle: a destroyed object, or one of an engine that is
// gone, counts as absent.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs {

template <class T>
class Singleton : public Component {
  public:
    // Never null while an engine exists.
    static T* Instance() { return Lookup(); }

  protected:
    static bool Remembered() {
        Engine* e = Engine::Current();
        return instance_ && e && &instance_->engine() == e;
    }
    static T* Lookup() {
        if (Remembered()) return instance_.Get();
        Engine* e = Engine::Current();
        if (!e) {
            Log::Error("No engine is running: " + SimpleTypeName(typeid(T)) + " cannot be found");
            return nullptr;
        }
        const auto found = e->FindObjectsOfType<T>();
        if (!found.empty()) {
            instance_ = found.front();
            if (found.size() > 1)
                Log::Error("There is more than one " + SimpleTypeName(typeid(T)) + " in the scene.");
            return found.front();
        }
        if (!Remembered()) {
            GameObject* go = e->CreateObject(SimpleTypeName(typeid(T)));
            go->SetHideFlags(HideFlags::HideAndDontSave);
            T& made = go->template AddComponent<T>();
            if (!Remembered()) instance_ = &made;
        }
        return instance_.Get();
    }
    static inline Ref<T> instance_;
};

template <class T>
class SingletonPersistent : public Singleton<T> {
  protected:
    using Singleton<T>::instance_;
    static constexpr int kStartupOrder = -100;
    int StartupOrder() const override { return kStartupOrder; }
    // The creation hook. Derived managers put their own set-up in Start.
    void Awake() final {
        if (!Singleton<T>::Remembered()) {
            instance_ = static_cast<T*>(this);
            Log::Info("set" + this->gameObject().ToString() + "DontDestroyOnLoad");
            this->engine().DontDestroyOnLoad(this->gameObject());
        } else if (instance_.Get() != this) {
            this->engine().Destroy(this->gameObject());
        }
    }
};

}  // namespace cs
