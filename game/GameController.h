// The hub of a running game: level state, coin balance, the board's object lists and the
// playing screen's dialogs and texts.
//
// Field kinds: stored (mirrors a preference), level-scoped (set by a level start or a board
// build, cleared by CleanScene) or scene-scoped (references set by the scene content).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/BoardEvents.h"
#include "game/GameTypes.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class InitializeLevel;
class CountSteps;
class PowerUps;
class Tutorials;
class GameEffects;

class GameController : public Behaviour {
 public:
  GameController();
  ~GameController() override;

  // ---- scene references and settings ----
  InitializeLevel* initializer = nullptr;
  std::vector<ObjRef> tiles;       // level-scoped: movable tiles, tile 1 first
  std::vector<ObjRef> fixedTiles;  // level-scoped: stones
  std::vector<ObjRef> bgTiles;     // level-scoped: background cells, the empty cell's included
  CountSteps* countSteps = nullptr;  // the field is named CountSteps in the data model
  int MoveCount = 0;
  SceneObject* touchOverlay = nullptr;
  SceneObject* levelSkipDialog = nullptr;
  SceneObject* earnCoinsDialog = nullptr;
  SceneObject* btnSkipLevel = nullptr;
  SceneObject* levels = nullptr;
  SceneObject* coinsAnimation = nullptr;
  SceneObject* rateDialog = nullptr;
  bool askForRate = true;
  SceneObject* btnDailyReward = nullptr;
  SceneObject* dailyRewardDialog = nullptr;
  SceneObject* moreGamesDialog = nullptr;
  SceneObject* MovesCountText = nullptr;
  SceneObject* levelTitle = nullptr;
  SceneObject* levelTask1 = nullptr;
  SceneObject* levelTask2 = nullptr;
  SceneObject* txtCoins = nullptr;
  SceneObject* txtCoins_M = nullptr;
  std::vector<SceneObject*> txtCoins_M2;
  SceneObject* levelDesc = nullptr;
  SceneObject* levelReward = nullptr;
  SceneObject* hintObject = nullptr;
  SceneObject* groundObject = nullptr;
  int lastLevel = 0;
  int MAX_LEVEL = 5;
  bool isReady = false;
  static inline float tileSpeed = 10;
  LevelType levelType = LevelType::NONE;
  float levelTime = 0;
  int allowedMoves = 0;
  int rewardCoins = 0;
  PowerUps* powerUps = nullptr;
  Tutorials* tutorials = nullptr;
  int Coins = 0;  // stored as "myCoins"; changed through SetCoins and AddCoins only
  int levelCost = 0;
  std::vector<int> moves;
  GameEffects* gameEffects = nullptr;
  static inline GameController* self = nullptr;
  // What happens to the board in play (see BoardEvents); level-scoped in what it carries.
  BoardEvents boardEvents;
  // What the main menu's "Continue level N" does: set by whoever keeps the stored board.
  GeneralFunction continueAction;
  SceneObject* TutorialBtn = nullptr;
  SceneObject* BackBtnFinal = nullptr;
  bool BulbInfoTutorial = false;
  SceneObject* levelSetParticleEffect = nullptr;
  float timer = 0;
  float timeForUser = 5;
  SceneObject* StarthandMoveanim = nullptr;
  // Outbound links are settings of the build.
  static inline std::string GAME_LINK_ANDROID = TESSARO_GAME_LINK;
  static inline std::string MailLink = TESSARO_MAIL_LINK;
  static inline std::string FACEBOOK_PAGE_LINK = TESSARO_SOCIAL_LINK;
  static constexpr const char* FreeCoinsWithFb_Key = "FreeCoinsWithFb_Key";
  SceneObject* watchAnAdPopup = nullptr;
  std::vector<SceneObject*> watchAnAdPopup_Transforms;
  SceneObject* Overlay = nullptr;
  SceneObject* ParticleEffect = nullptr;
  SceneObject* textLvltxt = nullptr;
  int insterstitialAdsIndex = 0;
  bool glowInTile = false;
  float alpha = 0;
  float alphaTime = 1;
  std::string glowTileSprite = "hexGlow";
  std::vector<int> randomLevels;
  std::vector<SceneObject*> SkipPanelTweenRef;
  float Settingtweenpeed = 0.1f;
  // Level-scoped: the board was started by its level number, so it plays as that level even
  // while the guided tutorial is still pending (set by BtnStartLevel, cleared by M_TutorialStart).
  bool levelByNumber = false;
  // The level in play, or the one just finished, was solved by a skip rather than by hand.
  bool LevelSkipped() const { return skipped_; }
  // Level-scoped: a board that is no campaign level (the daily board) takes its own solve, with
  // the moves made: no reward, unlock, record or level stars follow. Cleared by CleanScene.
  std::function<void(int moves)> solvedElsewhere;
  bool notification = true;
  std::vector<SceneObject*> notificationImg;  // [0] on, [1] off
  // The social page's button: it pays once, and then says so instead of looking as if it would
  // pay again.
  SceneObject* fbLikeButton = nullptr;
  void ShowFbLikePaid();
  static constexpr const char* Notification_OFF_Key = "Notification_Key";

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;  // glow fade, hand pointer, level limits

  // ---- level road ----
  void BtnPlay();
  void BtnStartLevel(int levelNum, bool isfromLevelScreen);
  void OnClicklevelFromLevelScreen(int levelNum);
  // The main menu's "Continue level N": the level's board as it was left.
  void BtnContinue();
  void LoadLevel(const std::vector<int>& blockedCells, int algoNum);
  void CleanScene();
  void AfterLoadingLevel();
  // The hammer's and the portal's widgets on the play screen (null when missing).
  std::vector<SceneObject*> PowerUpWidgets() const;
  void BackBtnOn_OR_Off(bool isactive);
  void CallFunctionWithDelay(GeneralFunction func, float delay);
  Routine FunctionWithDelay(GeneralFunction func, float delay);
  void ExplodeEffect();
  // Sets the resting look (lock or number) of every level button.
  void LevelUnlocker();
  void ParticleEffect_OFF();

  // ---- guided tutorial ----
  void M_TutorialStart(int levelNum);
  void TutorialLoadLevel(const std::vector<int>& blockedCells, int algoNum);
  void TutorialStartAgain();
  // Ends a tutorial replay that the player leaves before finishing it: the tutorial keys go
  // back to what they were before the replay. Nothing happens outside a replay.
  void LeaveTutorialReplay();

  // ---- completion and progression ----
  bool IsComplete();
  // Every tile is home (IsComplete without its change of `isReady`).
  bool AllTilesHome() const;
  void CompleteCheck();
  void BtnNextLevel();
  void BtnReaload();
  void BtnExit();

  // ---- hints, skips and unlocks ----
  void HintPlacement();
  void GlowTile(float alpha);
  Routine GlowAllTile();
  void BtnSkip();
  void SkipPanelClose();
  Routine SkipPanelOpenTween();
  void BtnUnlockLevel();
  void SkipLevelAction();
  void BtnWatchVideo();
  void AfterWatchVideo();

  // ---- outbound actions and toggles ----
  void NotificationBtn();
  void RateAppBtn();
  void MailBtn();
  void FbLikeBtn();
  void ShareBtn();
  void BtnOtherGames();
  void BtnRateNow();
  void BtnRateNever();
  void BtnRateLater();

  // ---- rewards ----
  void DailyRewardHandler();
  void BtnWatchAnAd();
  void WatchAdConfirm();
  void CancelWatchAnAd();
  void WatchAnAdscoins();

  // Whether the current board was solved or lost (its end screen is on its way or showing).
  bool LevelEnded() const { return levelEnded_; }
  // Something holds the board's taps: a feature tutorial card, the bulb's explanation or an
  // advert card over the level. The level's clock, idle hand and limits wait meanwhile.
  bool BoardHeld() const;
  // The free-coins popup's 300 coins are on their way (paid on a timer, watched or not).
  bool WatchAdPaymentPending() const { return watchAdPaymentPending_; }
  // The player's answer when a press for a video finds none.
  static constexpr const char* kNoVideoText = "No video right now, try again in a moment";
  // The game-over card's line that says which limit ran out (set by the scene).
  SceneObject* gameOverReason = nullptr;

  // ---- the coin balance ----
  // Which coin texts a change writes at once: all of them, or only the badges, leaving the
  // level list's and the level-complete card's totals (`txtCoins_M2`) to a count-up.
  enum class CoinTexts { All, BadgesOnly };
  // The one way the balance changes: keeps it in `Coins`, stores it as "myCoins" and writes it
  // into the coin texts.
  void SetCoins(int coins, CoinTexts texts = CoinTexts::All);
  // The balance stays within 0 to StoredRanges::kMaxAmount, whatever the change.
  void AddCoins(int amount, CoinTexts texts = CoinTexts::All);

 private:
  // Writes `Coins` into the coin texts.
  void RefreshCoinTexts(CoinTexts texts = CoinTexts::All);
  // The tick's level-limit work, kept apart from the glow and the pointer.
  void TickLimits();
  bool gameOverReported_ = false;
  // Level-scoped: the solve's display, the game over's screen change and the glow, cancelled
  // when the player leaves the level so that they cannot act on the next one.
  std::vector<uint64_t> levelTimers_;
  bool levelEnded_ = false;
  // The board is going home by a paid skip: its card says so instead of a count of no moves.
  bool skipped_ = false;
  // The tutorial level key as it was before a replay, put back when the replay is left.
  int tutorialLvlBeforeReplay_ = 3;
  // A rewarded-video payment is scheduled and not yet made: a second confirm must not pay twice.
  bool watchAdPaymentPending_ = false;
  Routine WatchAnAdOpenSlide();
  Routine WatchAnAdCloseSlide();
};

// Text helpers used across the game: the text of a text element object.
void SetText(SceneObject* textObject, const std::string& value);
std::string GetText(SceneObject* textObject);
// Decimal text of a float without a fraction when it is whole (90.0 prints as 90).
std::string FormatNumber(float value);
