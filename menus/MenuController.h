// Which screen shows: the menu state machine, the back key, dialogs and the message box.
#pragma once
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class GameController;

// One registered panel: shown exactly when `menuState` is the current state.
struct Menuitem {
  MenuState menuState = MenuState::MAIN;
  SceneObject* menuObj = nullptr;
};

class MenuController : public Behaviour {
 public:
  ~MenuController() override;

  std::vector<Menuitem> menus;
  SceneObject* txtMessage = nullptr;  // its parent is the message box
  MenuState selectedMenu = MenuState::MAIN;
  GameController* gameController = nullptr;
  SceneObject* levelsContainer = nullptr;  // child 1 holds the level buttons
  SceneObject* scrollRect = nullptr;       // carries the ScrollView component
  SceneObject* currentLevel = nullptr;     // marker over the highest unlocked level
  static inline MenuController* self = nullptr;
  SceneObject* allLevels = nullptr;
  SceneObject* SmokeParticle = nullptr;
  int levelCompleteBg = 0;
  SceneObject* BackbtnFinal = nullptr;
  std::vector<SceneObject*> LvlComplete;  // [0] regular, [1] first tutorial level, [2] later ones
  SceneObject* GameoverMenu = nullptr;
  bool isfadingBg = false;
  float alpha = 0;
  float alphaTime = 1;
  int bgindex = 0;
  SceneObject* ShopPanelFinal = nullptr;
  SceneObject* ShopPanelFinalTopBar = nullptr;
  SceneObject* ShopPanelFinalBg = nullptr;
  std::vector<SceneObject*> shopPanelFinalPos;
  SceneObject* SettingPanel = nullptr;
  std::vector<SceneObject*> settingpanelTweeningRef;
  SceneObject* ShopPanel = nullptr;
  float Settingtweenpeed = 0.2f;
  std::vector<SceneObject*> ShopgpanelTweeningRef;
  // Asked by the back key on the main screen before the game closes; without it the key quits.
  SceneObject* quitDialog = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ChangeMenu(int changeMenuTo);
  void ActivateCurrentMenu();
  // Closes the first open dialog of the dialog stack's close order; true if one was closed.
  bool DialogHandler();
  void BgDark(float _alpha, int i);
  void ShowMessage(const std::string& msg);
  // Closes the message box (its close button).
  void CloseMessage();

  // Scene buttons of the playing and pause screens.
  void BtnResume();  // back to the running level
  void BtnBack();    // the on-screen back button: as the back key, without dialogs
  void BtnHome();    // leave the level for the main screen
  void BtnLevels();  // leave the level for the level list
  void BtnStay();    // the quit question's "Stay"

  // Level selection screen.
  void PrepareLevelList();
  Routine levelSelectionMenu();
  void StartLevelEvent(int level);
  // The highest unlocked level whose unlock the list has played in this run: only a level
  // unlocked since then plays it again.
  int unlockPlayedFor = 0;

  // Sliding panels.
  void SettingPanelOpen();
  void SettingPanelClose();
  void ShopPanelOpen();
  void ShopPanelClose();
  void OpenShopPanelFinal();
  void CloseShopPanelFinal();

 private:
  uint64_t levelListRoutine_ = 0;
};
