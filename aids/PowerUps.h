// The player's wallet: coins added with a count-up, and the hammer and portal stocks.
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class PowerUps : public Behaviour {
 public:
  SceneObject* stoneBreakerTxt = nullptr;
  SceneObject* stoneBreakerTxt2 = nullptr;
  SceneObject* stoneBreakerTxt3 = nullptr;
  SceneObject* portalTxt = nullptr;
  SceneObject* portalTxt2 = nullptr;
  SceneObject* portalTxt3 = nullptr;
  SceneObject* hammerIcon = nullptr;
  SceneObject* portalIcon = nullptr;
  int stoneBreakers = 0;  // stored: "stoneBreakers"
  int portals = 0;        // stored: "portals"
  SceneObject* HammerAnim = nullptr;
  SceneObject* PortalAnim = nullptr;
  int hammerCost = 40;
  int portalCost = 75;
  int duration = 1;
  SceneObject* hammerParticle = nullptr;
  SceneObject* PortalPArticle = nullptr;
  std::vector<SceneObject*> ShopgpanelTweeningRef;
  SceneObject* ShopPanel = nullptr;
  float Settingtweenpeed = 0.2f;

  void Start() override;

  void AddCoins(int num);
  Routine AddCoinsAnim(int num);
  void FirstLoad();
  void ShopPanelOpen();
  void ShopPanelClose();
};
