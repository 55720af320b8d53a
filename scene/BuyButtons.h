// The shop's buy buttons: each buys only while the balance pays its price, and looks greyed
// (still showing the price) while it cannot; pressed then, it offers free coins.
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
