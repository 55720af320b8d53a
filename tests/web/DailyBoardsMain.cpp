// Prints the daily board and its par of each date given (YYYY-MM-DD), one JSON line each: built
// for the browser's WebAssembly and run by Node, so the page's build is checked against the
// boards the desktop tests store.
#include <cstdio>
#include <string>

#include "board/logic/DailyBoardPlan.h"
#include "board/logic/BoardSolver.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(argv[i], "%d-%d-%d", &y, &m, &d) != 3) return 2;
    const boardlogic::DailyPlan plan = boardlogic::DailyBoardPlan({y, m, d});
    const std::optional<int> par = boardlogic::BoardSolver::SolveHere(boardlogic::FreePositions(plan.cells), plan.at).par;
    std::string stones, at;
    for (int s : plan.stones) stones += (stones.empty() ? "" : ",") + std::to_string(s);
    for (int a : plan.at) at += (at.empty() ? "" : ",") + std::to_string(a);
    std::printf(R"({"date":"%s","generator":%d,"totalTiles":%d,"factor":%d,"stones":[%s],"at":[%s],"par":%d})" "\n",
                boardlogic::DateText(plan.date).c_str(), plan.generator, plan.totalTiles, plan.factor, stones.c_str(),
                at.c_str(), par ? *par : -1);
  }
  return 0;
}
