// The shop's buy buttons: each can be pressed only while the balance pays its price, and looks
// greyed (still showing the price) while it cannot.
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BuyButtons : public Behaviour {
 public:
  struct Entry {
    SceneObject* button = nullptr;
    const int* price = nullptr;  // the wallet's own cost field, so a changed price is followed
  };
  std::vector<Entry> buttons;
  void Update() override;
};
