// Scene roots, object creation and tree look-ups.
#include "platform/SceneTree.h"

#include "platform/SceneObject.h"
#include "platform/SceneWalk.h"

SceneTree::SceneTree(Engine& engine) : engine_(engine) {
  world_ = std::make_shared<SceneObject>(engine_, "World");
  canvas_ = std::make_shared<SceneObject>(engine_, "Canvas");
}

// Links the object directly instead of through SetParent: a new object has no parts to count and
// no behaviours to notify. The parent's child list owns it, and the caller gets a plain pointer.
SceneObject* SceneTree::Create(const std::string& name, SceneObject* parent) {
  auto obj = std::make_shared<SceneObject>(engine_, name);
  SceneObject* p = parent ? parent : world_.get();
  obj->parent_ = p;
  p->children_.push_back(obj);
  return obj.get();
}

// Pointers taken earlier from World, Canvas or Create dangle after this, while an ObjRef reads as
// null.
void SceneTree::Reset() {
  world_.reset();
  canvas_.reset();
  world_ = std::make_shared<SceneObject>(engine_, "World");
  canvas_ = std::make_shared<SceneObject>(engine_, "Canvas");
}

SceneObject* SceneTree::FindWithTag(const std::string& tag) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : {world_.get(), canvas_.get()}) {
    Walk(root, [&](SceneObject* o) {
      // The walk goes on after a match, so the test on found is what keeps the first one.
      if (!found && o->tag == tag && !o->IsDestroyed() && o->ActiveInHierarchy()) found = o;
    });
    if (found) break;
  }
  return found;
}

std::vector<SceneObject*> SceneTree::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* root : {world_.get(), canvas_.get()})
    Walk(root, [&](SceneObject* o) {
      if (o->tag == tag && !o->IsDestroyed() && o->ActiveInHierarchy()) out.push_back(o);
    });
  return out;
}

// Unlike the tag look-ups, this also finds inactive objects. The canvas is walked even after a
// match in the world, but cannot replace it.
SceneObject* SceneTree::FindByName(const std::string& name) const {
  SceneObject* found = nullptr;
  for (SceneObject* root : {world_.get(), canvas_.get()})
    Walk(root, [&](SceneObject* o) {
      if (!found && o->name == name && !o->IsDestroyed()) found = o;
    });
  return found;
}
