/*
 * Stores one callable of any fitting type: Emplace builds it in buf_ or on the heap and sets two
 * function pointers, call_ to invoke it and manage_ to move or destroy it. Both pointers are null
 * when the object is empty and both are set otherwise. Moving hands the closure over and leaves
 * the source empty.
 */
#pragma once
// A move-only callable that keeps small closures (a few pointers) inside itself, so storing a
// setter or a completion callback does not allocate. Larger closures go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace cs {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... A, std::size_t Capacity>
class SmallFunction<R(A...), Capacity> {
  public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, A...>) SmallFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { TakeFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            TakeFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return call_ != nullptr; }
    // Must not be called when empty, since call_ is used without a test. The closure runs as
    // non-const even through a const SmallFunction, so its captured state may change.
    R operator()(A... args) const {
        return call_(const_cast<unsigned char*>(buf_), std::forward<A>(args)...);
    }

    void Reset() {
        if (manage_) manage_(Op::Destroy, buf_, nullptr);
        call_ = nullptr;
        manage_ = nullptr;
    }
    // True when the closure lives inside this object.
    bool IsInline() const { return inline_; }

  private:
    // Move also ends the source's hold: an inline closure is destroyed after being
    // move-constructed into the other buffer, while a heap one only passes its pointer on.
    enum class Op { Move, Destroy };
    using Call = R (*)(void*, A&&...);
    using Manage = void (*)(Op, void*, void*);

    template <class F>
    void Emplace(F&& f) {
        using T = std::decay_t<F>;
        // Inline storage asks for a nothrow move because TakeFrom is noexcept, where a throwing
        // move would terminate. With the default capacity a 56-byte closure goes to the heap, and
        // so does a small one whose move may throw.
        if constexpr (sizeof(T) <= Capacity && alignof(T) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<T>) {
            ::new (static_cast<void*>(buf_)) T(std::forward<F>(f));
            call_ = [](void* b, A&&... a) -> R {
                return (*std::launder(static_cast<T*>(b)))(std::forward<A>(a)...);
            };
            manage_ = [](Op op, void* self, void* other) {
                T* mine = std::launder(static_cast<T*>(self));
                if (op == Op::Move) ::new (other) T(std::move(*mine));
                mine->~T();
            };
            inline_ = true;
        } else {
            T* heap = new T(std::forward<F>(f));
            ::new (static_cast<void*>(buf_)) T*(heap);
            call_ = [](void* b, A&&... a) -> R { return (**static_cast<T**>(b))(std::forward<A>(a)...); };
            manage_ = [](Op op, void* self, void* other) {
                T* p = *static_cast<T**>(self);
                if (op == Op::Move)
                    ::new (other) T*(p);
                else
                    delete p;
            };
            inline_ = false;
        }
    }
    void TakeFrom(SmallFunction& o) noexcept {
        if (!o.call_) return;
        o.manage_(Op::Move, o.buf_, buf_);
        call_ = o.call_;
        manage_ = o.manage_;
        inline_ = o.inline_;
        // The move already gave up what o.buf_ held, so clearing these keeps o's destructor from
        // destroying the closure a second time.
        o.call_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    Call call_ = nullptr;
    Manage manage_ = nullptr;
    bool inline_ = false;
};

}  // namespace cs
