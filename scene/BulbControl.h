// The bulb control of the playing screen: one button hides the tiles to show the numbered
// background, the other shows them again; only the one that applies is shown. A second tap
// soon after the first (the tiles shown again at once) asks for the paid best move.
#pragma once
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class BoardPar;

class BulbControl : public Behaviour {
 public:
  SceneObject* tilesContainer = nullptr;
  SceneObject* hideButton = nullptr;
  SceneObject* showButton = nullptr;
  BoardPar* par = nullptr;  // answers the second tap with the best move
  // The longest time between the two taps of a best-move request.
  static constexpr float kSecondTapSeconds = 0.4f;
  void Update() override;

 private:
  bool wasShown_ = true;
  int64_t hiddenAt_ = -1;  // unscaled ticks when the tiles were last hidden
};
