// Interstitial requests, recorded (there is no ad network here).
#include "services/Ads_Controller.h"

#include "menus/MessageLOG.h"

Ads_Controller::~Ads_Controller() {
  if (instance == this) instance = nullptr;
}

void Ads_Controller::Awake() { instance = this; }

bool Ads_Controller::Has_Interstitial() {
  ++interstitialChecks;
  return interstitialReady;
}

void Ads_Controller::Show_Interstitial() {
  ++interstitialsShown;
  MessageLOG::Log("Show_Interstitial()");
}
