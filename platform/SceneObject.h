// A node of the scene tree: name, tag, active flag, transform, children and components.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Components.h"
#include "platform/PartSlot.h"
#include "platform/Vec3.h"

class Behaviour;
class Engine;
class SceneObject;

// A handle that reads as gone once its object has been destroyed (at the end of a frame).
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(SceneObject* obj);  // NOLINT: handles are made from raw objects everywhere
  SceneObject* Get() const;
  SceneObject* operator->() const { return Get(); }
  SceneObject& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjRef& o) const { return Get() == o.Get(); }

 private:
  std::weak_ptr<SceneObject> ref_;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag;

  Engine& engine() const { return *engine_; }

  // Active flags: own flag, and whether it and every ancestor are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // Set by Destroy; the object stays readable until the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  // Tree.
  SceneObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;  // nullptr when out of range
  const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }
  SceneObject* FindChild(const std::string& childName) const;  // direct children only
  int SiblingIndex() const;
  // Moves the object after its siblings: drawn over them, and hit before them.
  void SetAsLastSibling();
  // Re-parents; with keepWorld the world position, rotation and scale stay where they are.
  void SetParent(SceneObject* newParent, bool keepWorld = true);
  SceneObject* Root();
  // True when the object belongs to the interface canvas (positions in canvas pixels).
  bool IsUi() const;

  // Transform. Rotation is about the screen's normal, in degrees.
  Vec3 localPosition{};
  float localRotation = 0;
  Vec3 localScale{1, 1, 1};
  Vec3 Position() const;  // world
  void SetPosition(const Vec3& world);
  float Rotation() const;  // world
  Vec3 LossyScale() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Components (plain data).
  std::optional<SpriteRenderer> sprite;
  std::optional<TextElement> text;
  std::optional<RectTransform> rect;
  std::optional<Button> button;
  std::optional<Collider2D> collider;
  // The parts the engine steps each frame.
  PartSlot<RigidBody2D> body{this};
  PartSlot<ScrollView> scroll{this};
  PartSlot<ParticleEmitter> particles{this};
  // How many of those parts this object and everything under it hold.
  int PartsBelow() const { return partsBelow_; }

  // Behaviours, in the order added.
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    Attach(std::move(b));
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_) {
      // A class nothing derives from is found by its type alone, far cheaper than a cast
      // (the tiles' behaviours are looked up every frame).
      if constexpr (std::is_final_v<T>) {
        if (HasType(*b, typeid(T))) return static_cast<T*>(b.get());
      } else if (auto* t = dynamic_cast<T*>(b.get())) {
        return t;
      }
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
  // Whether the behaviour is of exactly that class.
  static bool HasType(const Behaviour& b, const std::type_info& type);

  // Stable number for diagnostics and ordering.
  uint64_t Id() const { return id_; }

 private:
  friend class SceneLifecycle;
  friend class SceneTree;
  friend void scene_parts::Count(SceneObject*, int);
  void Attach(std::unique_ptr<Behaviour> b);
  void NotifyActiveChanged(bool wasActive);
  float WorldRotationRad() const;

  Engine* engine_;
  uint64_t id_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  int partsBelow_ = 0;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};
