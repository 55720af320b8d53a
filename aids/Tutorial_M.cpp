// The guided tutorial's pointing hand.
#include "aids/Tutorial_M.h"

#include "game/StaticStrings.h"
#include "platform/Engine.h"

Tutorial_M::~Tutorial_M() {
  if (instance == this) instance = nullptr;
}

void Tutorial_M::Awake() { instance = this; }

void Tutorial_M::Start() {
  isTutorial = true;
  if (engine().Prefs().GetInt(StaticStrings::M_Tutorial_Key, 0) == 0)
    TutorialIsActive();
  else
    TutorialFinshed();
}

void Tutorial_M::Update() {}

void Tutorial_M::TutorialIsActive() {
  if (T1Hand) T1Hand->SetActive(true);
  if (MidImg) MidImg->SetActive(true);
}

void Tutorial_M::TutorialFinshed() {
  if (T1Hand) T1Hand->SetActive(false);
  if (MidImg) MidImg->SetActive(false);
}

void Tutorial_M::ItrationNull() { itr = 0; }

void Tutorial_M::CheckTheBlankTile() {}
void Tutorial_M::Testing() {}
void Tutorial_M::GetHexTilePosition() {}

void Tutorial_M::ClearLists() {
  hexTiles.clear();
  BgTiles.clear();
  GetHexTileForPosition.clear();
  distance.clear();
  BlankTilesList.clear();
}
