// Adding a panel at its place, with its rank in the back key's order.
#include "menus/DialogPlace.h"

#include <iterator>

#include "platform/Engine.h"

void AddLayer(Engine& e, DialogPlace place, const std::string& name, SceneObject* panel, std::function<void()> close,
              std::function<bool()> isOpen) {
  DialogStack::Layer layer;
  layer.name = name;
  layer.panel = panel;
  layer.place = static_cast<int>(place);
  for (size_t i = 0; i < std::size(kBackKeyOrder); ++i)
    if (kBackKeyOrder[i] == place) layer.closeRank = static_cast<int>(i);
  layer.isOpen = std::move(isOpen);
  layer.close = std::move(close);
  e.Dialogs().Add(std::move(layer));
}
