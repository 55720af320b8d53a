// Elements named for diagnostics and the scripted runner's dump: text fields and panels.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/SceneObject.h"

class DiagnosticNames {
 public:
  void NameText(const std::string& field, SceneObject* textObject) { texts_[field] = textObject; }
  // Panels keep the order they were named in: the dump lists the shown ones in that order.
  void NamePanel(const std::string& name, SceneObject* panel) { panels_.emplace_back(name, panel); }
  const std::map<std::string, ObjRef>& Texts() const { return texts_; }
  const std::vector<std::pair<std::string, ObjRef>>& Panels() const { return panels_; }
  void Clear() {
    texts_.clear();
    panels_.clear();
  }

 private:
  std::map<std::string, ObjRef> texts_;
  std::vector<std::pair<std::string, ObjRef>> panels_;
};
