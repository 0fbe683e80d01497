#pragma once
// Base of everything that lives in a scene, and the weak handle that refers to it.
// A handle's boolean test is the liveness test: false once the object has really been
// destroyed (at the end of the frame of its Destroy call, or with its engine).
#include <cstdint>
#include <memory>

namespace cs {

class Object;

struct Anchor {
    Object* object = nullptr;
};

class Object {
  public:
    // Every object has an anchor from birth: handles to it share the anchor and see it go.
    Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    virtual ~Object() { anchor_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // What handles hold: its `object` becomes null when this object is freed.
    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    // Destroy was called; the object still exists until the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

  protected:
    friend class Engine;
    bool pendingDestroy_ = false;

  private:
    std::shared_ptr<Anchor> anchor_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    // An empty handle.
    Ref(std::nullptr_t) {}
    // A handle to `object` (empty for null).
    Ref(T* object) : anchor_(object ? object->anchor() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object while it exists; null once it is freed (or for an empty handle).
    T* Get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    // Whether the object still exists.
    explicit operator bool() const { return anchor_ && anchor_->object; }
    // The object; null once it is freed.
    T* operator->() const { return Get(); }
    // The object; only while it exists.
    T& operator*() const { return *Get(); }
    // Identity of the referenced object, even after it is gone.
    bool operator==(const Ref& o) const { return anchor_ == o.anchor_; }
    // Whether it refers to `o` (an empty or stale handle equals null).
    bool operator==(const T* o) const { return Get() == o && (o || !anchor_ || !anchor_->object); }
    // Empties the handle.
    void Reset() { anchor_.reset(); }

  private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace cs
