// The panels of a scene in one place: each screen, dialog or effect says where it stands, how it
// closes and when the back key closes it. The back key, the runner's dump and the focus ring read it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

class DialogStack {
 public:
  static constexpr int kNotClosed = -1;

  struct Layer {
    std::string name;  // as the runner's dump lists it
    ObjRef panel;      // listed while shown in the hierarchy
    int place = 0;     // the listing runs from the lowest place up
    // Where the back key takes it: the lowest rank among the open layers closes first.
    int closeRank = kNotClosed;
    // Open, for the back key; without it, the panel's own shown flag (a hidden parent does not
    // keep a dialog from counting as open).
    std::function<bool()> isOpen;
    // Closes it as its own button does; without it, the panel is hidden.
    std::function<void()> close;
  };

  // Two layers of one place keep the order they were added in.
  void Add(Layer layer);
  // Closes the open layer of the lowest close rank; false when none is open.
  bool CloseTop();
  // The open layer the back key would close now (null when none).
  const Layer* TopOpen() const;
  // The names of the shown layers, by place.
  std::vector<std::string> Shown() const;
  // The panel of a layer by its name (null when there is none or it has gone).
  SceneObject* Find(const std::string& name) const;
  const std::vector<Layer>& Layers() const { return layers_; }
  void Clear() { layers_.clear(); }

 private:
  static bool Open(const Layer& l);
  std::vector<Layer> layers_;  // by place
};
