// Keeps the buy buttons in step with the balance, every frame (the balance has many writers).
#include "scene/BuyButtons.h"

#include "game/GameController.h"

void BuyButtons::Update() {
  const GameController* gc = GameController::self;
  const int coins = gc ? gc->Coins : 0;
  for (const Entry& b : buttons)
    if (b.button && b.button->button && b.price) {
      b.button->button->interactable = coins >= *b.price;
      // Greyed, a press still offers the coins it lacks.
      if (b.button->button->greyedOperation.empty()) b.button->button->greyedOperation = "PowerUps.OfferFreeCoins";
    }
}
