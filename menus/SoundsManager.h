// Sound effects of the game, played one-shot through the one audio source, with a stored mute.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class AudioSource;

class SoundsManager : public Behaviour {
 public:
  ~SoundsManager() override;
  SceneObject* iconSound = nullptr;
  SceneObject* iconNoSound = nullptr;
  // The settings' sound button says which way the sound is, as its other toggles do.
  SceneObject* labelSound = nullptr;
  SceneObject* labelNoSound = nullptr;
  AudioSource* audioSource = nullptr;
  std::string dragSound = "dragSound";
  std::string buttonSound = "buttonSound";
  std::string breakStone = "breakStone";
  std::string coinsSound = "coinsSound";
  std::string MenubtnsSound = "MenubtnsSound";
  std::string GiftSound = "GiftSound";
  std::string levelUnlocked = "levelUnlocked";
  std::string _levelCompleteSetParticleSound = "_levelCompleteSetParticleSound";
  static inline SoundsManager* self = nullptr;

  void Awake() override;
  // Shows the icons and labels of the sound's state.
  void ShowMute(bool muted);
  void Start() override;

  void PlayButtonSound();
  void PlayDragSound();
  void MenuBtnsSounds();
  void PlayStoneBreakSound();
  void GiftSoundOpen();
  void levelunlocked();
  void PlayCoinsSound();
  void LevelCompleteSetParticleSound();
  void BtnToggleSound();

 private:
  void Play(const std::string& clip);
  void ApplyMute();
};
