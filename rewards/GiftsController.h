// The timed gift: ready ten minutes of wall-clock time after the last collection, across runs,
// with a countdown on the gift button and two panels that pay it. Its keys are shared with the
// game controller.
//
// Stored: "lastGiftCollectionTime" (clock value of the last collection), "HammerActiveKey" and
// "PortalActiveKey". Everything else is scene-scoped and recomputed at start-up. A gift's
// payment and its collection time are stored in one batch, so a run cut off at any moment has
// either both or neither.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class PowerUps;

class GiftsController : public Behaviour {
 public:
  ~GiftsController() override;

  PowerUps* _PowerUps = nullptr;
  static inline GiftsController* _instance = nullptr;
  static inline int32_t DEFAULT_GIFT_TIME = 600;
  SceneObject* giftImage = nullptr;
  SceneObject* timeText = nullptr;
  bool isActivated = false;
  int32_t remainingTime = 0;
  SceneObject* GiftsPanel = nullptr;
  std::vector<SceneObject*> GiftNo;
  SceneObject* GiftPanelCloseBtn = nullptr;
  int no = 0;
  static constexpr const char* HammerActiveKey = "HammerActiveKey";
  static constexpr const char* PortalActiveKey = "PortalActiveKey";
  SceneObject* portalGameobject = nullptr;
  SceneObject* hammerGameobject = nullptr;
  SceneObject* GiftPanel2 = nullptr;
  int RandomGiftNo = 0;
  std::vector<SceneObject*> GiftNo2;  // [0] hammer, [1] portal, [2] coins
  SceneObject* Confetti = nullptr;
  SceneObject* PortalIconGiftScreen = nullptr;
  SceneObject* HammerIconGiftScreen = nullptr;
  SceneObject* CoinsIconGiftScreen = nullptr;
  int numberOfCoinsAd = 0;
  SceneObject* giftPanelPopup = nullptr;
  std::vector<SceneObject*> giftpanelTweeningRef;

  static constexpr const char* kCollectionKey = "lastGiftCollectionTime";

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  void Ticker();
  void ActivateGift();
  static std::string ConvertToMS(int seconds);
  void OpenGiftsPanel();
  void getGift(int gift);
  void PanelClose();
  void OpenGiftsPanel2();
  void getGiftCall();
  void getGift2(int gift);
  void StopIconsAnim();
  void CollectGift();
  void UpdateTimeReference();

 private:
  // Seconds left from the stored collection time, writing it first when absent (a first run
  // starts with the gift ready). A stored time ahead of the clock is left as it is; the wait is
  // then bounded by the game's own countdown, from `counting`.
  int32_t ComputeRemaining(int32_t counting);
  void StoreCollection();
  void StartTicker();
  void ShowFeatureIcons();
  Routine CloseSlide();
  Routine HighlightAfter(int highlight);

  // From the press that opens the second panel until the gift's collection: the gift is taken,
  // so neither panel gives it again, even once the back key has hidden the panel.
  bool claimed_ = false;
  // The second panel's gift is paid and its collection time stored; the collection that follows
  // only changes what the button shows.
  bool paid_ = false;
};
