// An optional part of a scene object that the engine steps every frame (a body, a scroll view,
// particles): it reads like std::optional and tells its object when it comes and goes, so the
// frame's walk can pass over every branch of the tree that holds none.
#pragma once
#include <optional>
#include <utility>

class SceneObject;

namespace scene_parts {
// Adds `delta` to the count of stepped parts of `owner` and of each of its ancestors.
void Count(SceneObject* owner, int delta);
}  // namespace scene_parts

template <class T>
class PartSlot {
 public:
  explicit PartSlot(SceneObject* owner) : owner_(owner) {}
  PartSlot(const PartSlot&) = delete;
  PartSlot& operator=(const PartSlot&) = delete;

  PartSlot& operator=(const T& v) { return Set([&] { value_ = v; }); }
  PartSlot& operator=(T&& v) { return Set([&] { value_ = std::move(v); }); }
  PartSlot& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  template <class... Args>
  T& emplace(Args&&... args) {
    Set([&] { value_.emplace(std::forward<Args>(args)...); });
    return *value_;
  }
  void reset() {
    if (!value_) return;
    value_.reset();
    scene_parts::Count(owner_, -1);
  }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return value_.has_value(); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T& value() { return value_.value(); }
  const T& value() const { return value_.value(); }

 private:
  template <class F>
  PartSlot& Set(F&& assign) {
    const bool had = value_.has_value();
    assign();
    if (!had) scene_parts::Count(owner_, +1);
    return *this;
  }
  SceneObject* owner_;
  std::optional<T> value_;
};
