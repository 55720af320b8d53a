// The house network's cards on screen: a tip about the game between levels, closable after two
// seconds, held back while a level is being played; and a five-second countdown card for a
// rewarded video, which shows at once, over a level too.
#pragma once
#include "platform/Behaviour.h"

class SceneObject;

class HouseAdCards : public Behaviour {
 public:
  SceneObject* card = nullptr;
  SceneObject* title = nullptr;
  SceneObject* body = nullptr;
  SceneObject* footer = nullptr;
  SceneObject* closeButton = nullptr;
  // The settings switch "Tip cards between levels", stored (1 = off; on when absent).
  static constexpr const char* Key = "tipCardsOff";
  SceneObject* labelOn = nullptr;
  SceneObject* labelOff = nullptr;

  void Start() override;
  void Update() override;
  // Tip cards off: every interstitial comes back with no fill (reward videos stay).
  void BtnToggleTipCards();
  // The card's close button: a tip card once it may close, a video card ends skipped.
  void BtnCloseCard();

 private:
  void ApplyTipCards();
  // A dialog the back key would close is open (the card itself aside).
  bool DialogOpenBeneath() const;
  int tip_ = 0;
  bool wasShown_ = false;
};
