// The records file of best move counts. (Being written; see the game-flow issue.)
#include "persistence/CountSteps.h"

#include "platform/Engine.h"

void CountSteps::Start() { SAVE_FOLDER = engine().Folder().Path() + "/LevelSaves/"; }
void CountSteps::LoadJson() {}
void CountSteps::SaveLevel(int, int) {}
void CountSteps::EditeJsonMoves(int, int) {}
void CountSteps::Save() {}
