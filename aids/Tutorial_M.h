// The guided tutorial's pointing hand: finds the tile to tap and animates the pointer to it.
#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class Tutorial_M : public Behaviour {
 public:
  ~Tutorial_M() override;
  SceneObject* T2Hand = nullptr;
  SceneObject* transform1 = nullptr;
  SceneObject* transform2 = nullptr;
  SceneObject* MidImg = nullptr;
  Vec3 midPoint{};
  static inline Tutorial_M* instance = nullptr;
  bool isTutorial = false;
  bool isMoving = false;
  SceneObject* T1Hand = nullptr;
  float t1Hand_YPos = 0;
  float dist = 0;
  std::vector<ObjRef> hexTiles;
  std::vector<ObjRef> BgTiles;
  Vec3 HexTilePos{};
  Vec3 TargetPos{};
  float angle = 0;
  std::vector<ObjRef> GetHexTileForPosition;
  int itr = 0;
  std::vector<float> distance;
  std::vector<ObjRef> BlankTilesList;
  Vec3 BlankTilePos{};
  float abc = 0;
  int k = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void TutorialIsActive();
  void TutorialFinshed();
  void ItrationNull();
  void CheckTheBlankTile();
  void Testing();
  void GetHexTilePosition();
  // Empties the five lists (every level start does).
  void ClearLists();
};
