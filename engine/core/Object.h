#pragma once
// Base of everything that lives in a scene, and the weak reference that reads as null once its
// object is gone.

#include <memory>
#include <string>
#include <type_traits>

namespace tw {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})), instanceId_(nextInstanceId_++) {
    ++liveCount_;
  }
  virtual ~Object() {
    anchor_->object = nullptr;
    --liveCount_;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // True once destroy was asked for (the object still exists until the end of the frame).
  bool isDestroying() const { return destroying_; }
  // Also true when something this object lives on (a component's GameObject) is going away.
  virtual bool isGoingAway() const { return destroying_; }

  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
  // Running number of this object in its engine's life, from 1: what logs print to tell
  // objects apart. A new engine counts afresh, so two runs with one seed log the same ids.
  int instanceId() const { return instanceId_; }
  // Engine use: a new engine starts counting at 1 again.
  static void resetInstanceIds() { nextInstanceId_ = 1; }
  // Objects alive in the process (game objects, components), for soak tests watching for leaks.
  static long long liveCount() { return liveCount_; }
  // Engine use: flags the object as going away at the end of the frame.
  void markDestroyingFlag() { destroying_ = true; }

 protected:
  bool destroying_ = false;

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  int instanceId_;
  static inline int nextInstanceId_ = 1;
  static inline long long liveCount_ = 0;
};

// Weak reference: null when empty or once the object it names has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), anchor_(object ? object->anchor() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { ptr_ = nullptr; anchor_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace tw
