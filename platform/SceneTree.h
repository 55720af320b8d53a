// The two roots of a scene (the world and the interface canvas), object creation and look-ups by tag or name.
#pragma once
#include <memory>
#include <string>
#include <vector>

class Engine;
class SceneObject;

class SceneTree {
 public:
  explicit SceneTree(Engine& engine);

  SceneObject* World() const { return world_.get(); }
  SceneObject* Canvas() const { return canvas_.get(); }
  bool IsRoot(const SceneObject* obj) const { return obj == world_.get() || obj == canvas_.get(); }

  // Under `parent`, or under the world root when it is null.
  SceneObject* Create(const std::string& name, SceneObject* parent);
  // Frees every object and starts again with two empty roots.
  void Reset();

  // First in tree order, world before canvas; only live objects, and for tags only active ones.
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  SceneObject* FindByName(const std::string& name) const;

 private:
  Engine& engine_;
  std::shared_ptr<SceneObject> world_, canvas_;
};
