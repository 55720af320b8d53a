// The settings option "pause when the window loses focus" (off by default): a running level
// switches to the pause screen when the game loses focus. An app sent away (a phone's home
// button, a browser's page hidden or covered) pauses a running level whatever the option says:
// the player cannot see its clock. Nothing else changes; the level plays on from the pause
// screen's resume.
#pragma once

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class FocusPause : public Behaviour {
 public:
  static constexpr const char* Key = "pauseOnFocusLoss";
  SceneObject* labelOn = nullptr;
  SceneObject* labelOff = nullptr;

  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void BtnTogglePauseOnFocusLoss();
  bool Enabled() const;

 private:
  static void PauseARunningLevel();
  void ShowLabels();
};
