// The panels of a scene by place, and the back key's close order over them.
#include "platform/DialogStack.h"

#include <algorithm>

// Layers are sorted by place as they are added, so Shown lists them without sorting, while the
// back key scans for the lowest close rank. The pointer TopOpen returns points into the vector, so
// adding or clearing layers invalidates it.
void DialogStack::Add(Layer layer) {
  auto at = std::upper_bound(layers_.begin(), layers_.end(), layer.place,
                             [](int place, const Layer& l) { return place < l.place; });
  layers_.insert(at, std::move(layer));
}

bool DialogStack::Open(const Layer& l) {
  if (l.isOpen) return l.isOpen();
  SceneObject* p = l.panel.Get();
  return p && p->ActiveSelf();
}

const DialogStack::Layer* DialogStack::TopOpen() const {
  const Layer* top = nullptr;
  // With a strict comparison the earlier of equal ranks wins: open layers ranked 2, 1, 1 give the
  // second. Open comes last, so isOpen runs only for a layer that would win.
  for (const Layer& l : layers_)
    if (l.closeRank != kNotClosed && (!top || l.closeRank < top->closeRank) && Open(l)) top = &l;
  return top;
}

bool DialogStack::CloseTop() {
  const Layer* top = TopOpen();
  if (!top) return false;
  if (top->close)
    top->close();
  else if (SceneObject* p = top->panel.Get())
    p->SetActive(false);
  return true;
}

std::vector<std::string> DialogStack::Shown() const {
  std::vector<std::string> out;
  for (const Layer& l : layers_)
    if (SceneObject* p = l.panel.Get(); p && p->ActiveInHierarchy()) out.push_back(l.name);
  return out;
}

SceneObject* DialogStack::Find(const std::string& name) const {
  for (const Layer& l : layers_)
    if (l.name == name) return l.panel.Get();
  return nullptr;
}
