// Text fields named for diagnostics and the scripted runner's dump (its panels: DialogStack).
#pragma once
#include <map>
#include <string>

#include "platform/SceneObject.h"

class DiagnosticNames {
 public:
  void NameText(const std::string& field, SceneObject* textObject) { texts_[field] = textObject; }
  const std::map<std::string, ObjRef>& Texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::map<std::string, ObjRef> texts_;
};
