// Reference counting for everything the scene graph owns.
//
// Factories (`Sprite::create`, `act::moveTo`, ...) return a raw pointer whose
// single reference belongs to the autorelease pool; the pool lets go of it at
// the end of the frame. Whoever keeps the object (a parent, a running action,
// the scene stack) retains it first, so game code can hold plain pointers to
// nodes its scene owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++refs_; }
  void release();
  // Hands the caller's reference to the pool; returns this for chaining.
  Ref* autorelease();
  [[nodiscard]] int32_t referenceCount() const { return refs_; }

 private:
  int32_t refs_ = 1;
};

// Drained by the director at the end of every frame and at shutdown.
class AutoreleasePool {
 public:
  static AutoreleasePool& instance();
  void add(Ref* object) { objects_.push_back(object); }
  void drain();
  [[nodiscard]] size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Hands a newly made object's reference to the pool once its init() succeeds;
// frees it and returns null when init() fails, or when there is no object (a
// non-throwing new that found no memory). Factories of classes with protected
// constructors call it with `new T(...)`.
template <class T>
T* autoreleasedOrNull(T* object) {
  if (object == nullptr || !object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// Makes a new T with its reference handed to the pool, or null when init() fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
  return autoreleasedOrNull(new T(std::forward<Args>(args)...));
}

// An owning handle for engine code that keeps a Ref outside the scene graph.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(T* object) : object_(object) {  // NOLINT(google-explicit-constructor)
    if (object_) object_->retain();
  }
  Ptr(const Ptr& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ptr() {
    if (object_) object_->release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ptr& other) const { return object_ == other.object_; }
  bool operator==(const T* other) const { return object_ == other; }

 private:
  T* object_ = nullptr;
};

}  // namespace engine
