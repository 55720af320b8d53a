// Sound effects and the stored mute switch.
#include "menus/SoundsManager.h"

#include "platform/Engine.h"

SoundsManager::~SoundsManager() {
  if (self == this) self = nullptr;
}

void SoundsManager::Awake() {
  self = this;
  // A source assigned beforehand is kept. This must happen in Awake, because Start applies the
  // stored mute to whatever source is set by then.
  if (!audioSource) audioSource = &engine().Audio();
}

void SoundsManager::Start() { ApplyMute(); }

void SoundsManager::ApplyMute() {
  // A missing key reads as 0, so the sound starts switched on.
  bool muted = engine().Prefs().GetInt("mute", 0) != 0;
  ShowMute(muted);
  if (audioSource) audioSource->mute = muted;
}

void SoundsManager::ShowMute(bool muted) {
  for (SceneObject* on : {iconSound, labelSound})
    if (on) on->SetActive(!muted);
  for (SceneObject* off : {iconNoSound, labelNoSound})
    if (off) off->SetActive(muted);
}

// Mute is not checked here: the clip goes to the source either way, and the source's own flag
// silences it.
void SoundsManager::Play(const std::string& clip) {
  if (audioSource) audioSource->PlayOneShot(clip);
}

void SoundsManager::PlayButtonSound() { Play(buttonSound); }
void SoundsManager::PlayDragSound() { Play(dragSound); }
void SoundsManager::MenuBtnsSounds() { Play(MenubtnsSound); }
void SoundsManager::PlayStoneBreakSound() { Play(breakStone); }
void SoundsManager::GiftSoundOpen() { Play(GiftSound); }
void SoundsManager::levelunlocked() { Play(levelUnlocked); }
void SoundsManager::PlayCoinsSound() { Play(coinsSound); }
void SoundsManager::LevelCompleteSetParticleSound() { Play(_levelCompleteSetParticleSound); }

void SoundsManager::BtnToggleSound() {
  // Switching on plays the button sound; switching off plays nothing audible.
  if (!audioSource) return;
  audioSource->mute = !audioSource->mute;
  bool muted = audioSource->mute;
  ShowMute(muted);
  // Stored as 1 or 0, the form ApplyMute reads back at the next start.
  engine().Prefs().SetInt("mute", muted ? 1 : 0);
  // Comes after the flip, so the new state decides whether it is heard.
  PlayButtonSound();
}
