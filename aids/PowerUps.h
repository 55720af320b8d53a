// The player's wallet: coins added with a count-up, the hammer and portal stocks with their
// purchases, and the drags that use them on the board.
#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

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
  // The buttons the drags begin on (a missed drop carries its icon back there), and the short
  // line that says why nothing happened.
  SceneObject* hammerWidget = nullptr;
  SceneObject* portalWidget = nullptr;
  SceneObject* missLine = nullptr;
  static constexpr float kMissLineSeconds = 1.6f;
  float Settingtweenpeed = 0.2f;

  void Start() override;

  void AddCoins(int num);
  Routine AddCoinsAnim(int num);
  void FirstLoad();
  void ShopPanelOpen();
  void ShopPanelClose();

  // Hammers (stone breakers): bought, given, used by a drag onto a stone.
  void BuyHammer();
  void AddStoneBreakers(int num);
  void UseStoneBreaker();
  void HammerBeginDrag();
  void HammerDrag();
  void HammerEndDrag();
  // Portals: bought, given, used by a drag onto a tile.
  void BuyPortal();
  void AddPortals(int num);
  void UsePortal();
  void PortalBeginDrag();
  void PortalDrag();
  void PortalEndDrag();
  void HammerAndPortalAnimFalse();
  void OffAllParticles();
  // A greyed buy button pressed: says so and offers the free coins.
  void OfferFreeCoins();

 private:
  // Spends `cost` for one of a stock (the purchase of either power-up); false when the stored
  // balance is short.
  bool Buy(int cost, void (PowerUps::*addOne)(int), SceneObject* anim, SceneObject* shaken);
  void ShowStoneBreakers();
  void ShowPortals();
  // Puts a dragged icon under the pointer (the icons live on the canvas).
  void FollowPointer(SceneObject* icon);
  // The board object under the pointer, or null.
  SceneObject* HitUnderPointer();
  void PlayEffect(SceneObject* effect, Vec3 at);
  // A drop that did nothing: the icon shakes its way back to its button, and the line says why.
  void Missed(SceneObject* icon, SceneObject* widget, const std::string& why);
  void SayLine(const std::string& line);
};
