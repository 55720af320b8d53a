// The command language of the scripted runner (see docs/scripting.md).
#include "app/ScriptRunner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/AdvertCommands.h"
#include "app/Dump.h"
#include "board/behaviours/BoardStateScene.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "game/BoardPar.h"
#include "game/DailyBoard.h"
#include "game/GameController.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "scene/LiveBehaviour.h"

namespace {
// Runs of blanks count as one separator and there is no quoting, so an argument cannot contain a
// space. A blank line gives no words.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream ss(line);
  std::vector<std::string> words;
  std::string w;
  while (ss >> w) words.push_back(w);
  return words;
}

// Any whole-number type: the clock's seconds need 64 bits where a long has 32 (the page's build).
template <class Whole>
bool ParseLong(const std::string& s, Whole& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

// Reads through a long so that a value outside 32 bits is refused instead of wrapped. On failure
// out keeps its old value.
bool ParseInt(const std::string& s, int& out) {
  long v = 0;
  if (!ParseLong(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// std::stof throws when there is no number or it is out of range, and the catch turns both into
// false. It also accepts a number followed by other text, which the length test refuses ("1.5s"
// uses 3 of 4 characters), and "inf" and "nan", which isfinite refuses.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// End means that nothing at all was left to read. TooLong is an error that ends the script.
enum class ReadLine { Line, End, TooLong };

// One line without its newline, read a byte at a time so that a line with no end (a device, a
// runaway generator) stops at the cap instead of filling memory.
ReadLine NextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return ReadLine::End;
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading from the buffer directly does not touch the stream's state, so the end is recorded
      // by hand.
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; the call after it finds nothing and
      // gives End.
      return line.empty() ? ReadLine::End : ReadLine::Line;
    }
    if (c == '\n') return ReadLine::Line;
    // Tested before the byte is added, so a line of exactly kMaxLineBytes passes if its newline
    // comes next, and one more byte is refused.
    if (line.size() == ScriptRunner::kMaxLineBytes) return ReadLine::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

// The text on a tile's face: its number.
std::string TileLabel(SceneObject* o) {
  // The object must not be null here, unlike the label helper of the dump; both callers test it
  // first.
  SceneObject* l = o->Child(1);
  return l && l->text ? l->text->text : std::string();
}

// The topmost shown, interactable button bound to `op` (and `arg` when given).
SceneObject* FindButton(SceneObject* root, const std::string& op, const int* arg, Engine& e) {
  SceneObject* found = nullptr;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    // A greyed button that says what it takes (a purchase short of coins) is pressed as well.
    const bool pressable = e.IsButtonUsable(o) || (o->button && !o->button->greyedOperation.empty() && o->ActiveInHierarchy());
    if (o->button && o->button->operation == op && pressable) {
      if (!arg || (o->button->argument && *o->button->argument == *arg)) found = o;
    }
    for (auto& c : o->Children()) visit(c.get());
  };
  visit(root);
  return found;
}

// The shown, interactable button whose drag begins with `op`.
SceneObject* FindDragButton(SceneObject* root, const std::string& op, Engine& e) {
  // The same walk as in FindButton, matched on the operation that starts the drag; again the last
  // match wins.
  SceneObject* found = nullptr;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    if (o->button && o->button->beginDragOperation == op && e.IsButtonUsable(o)) found = o;
    for (auto& c : o->Children()) visit(c.get());
  };
  visit(root);
  return found;
}

// The tile (or stone) labelled `label`, or null.
SceneObject* FindTile(const std::string& label) {
  // Labels are compared as text. The loop does not stop at a match, so of two equal labels the
  // later tile in the list is returned.
  SceneObject* tile = nullptr;
  if (GameController* gc = GameController::self)
    for (auto& t : gc->tiles)
      if (SceneObject* o = t.Get(); o && TileLabel(o) == label) tile = o;
  return tile;
}
}  // namespace

// The engine and both streams are kept by reference and must outlive the runner. The clock may be
// null, in which case the clock command changes nothing.
ScriptRunner::ScriptRunner(Engine& engine, SimulatedClock* clock, Hooks hooks, std::ostream& out, std::ostream& err)
    : engine_(engine), clock_(clock), hooks_(std::move(hooks)), out_(out), err_(err) {
  // A scripted run is repeatable: the board searches answer only at its `search` lines.
  BoardPar::searchEachBoard = false;
}

// Runs up to n frames and stops early once the game asks to quit. That request is latched in
// quit_, which also ends the loop in Run and turns later calls into no-ops.
void ScriptRunner::Frames(long n) {
  for (long i = 0; i < n && !quit_; ++i) {
    hooks_.frame();
    if (engine_.App().quitRequested) quit_ = true;
  }
}

// Runs the script until its end, a quit or the first line that fails. The result is 0 in the first
// two cases and 2 after a failure, with the line's number and reason on err_; the lines after it
// are not run.
int ScriptRunner::Run(std::istream& in) {
  std::string line;
  int number = 0;
  while (!quit_) {
    ReadLine got = NextLine(in, line);
    if (got == ReadLine::End) break;
    // Blank lines and comments are counted too, so the number matches what an editor shows.
    ++number;
    std::string error;
    if (got == ReadLine::TooLong) {
      error = "longer than " + std::to_string(kMaxLineBytes) + " bytes";
    } else {
      // Scripts saved with CRLF line ends leave a carriage return here, since NextLine stops at
      // the newline alone.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (Execute(line, error)) continue;
    }
    err_ << "script line " << number << ": " << error << "\n";
    err_.flush();
    return 2;
  }
  return 0;
}

using Args = std::span<const std::string>;

// The command language: one entry a command. A handler gets the words after the command's name,
// already counted against the entry's bounds.
struct ScriptCommands {
  static constexpr size_t kAny = std::numeric_limits<size_t>::max();
  // Both bounds are inclusive. Execute checks them before it calls run, which is why the handlers
  // index their arguments without a test. A handler that returns false must have filled error, as
  // Run prints it.
  struct Command {
    const char* name;
    size_t minArgs, maxArgs;
    bool (*run)(ScriptRunner& r, Args a, std::string& error);
    const char* countError = nullptr;  // said instead of the usual count message
  };

  // Whole seconds since 2017 that keep the device clock within years 1970 to 9999.
  static constexpr long long kMinClock = -DeviceClock::kEpoch2017;
  static constexpr long long kMaxClock = 253402300799LL - DeviceClock::kEpoch2017;
  // A day of game time: longer waits are a typing slip, and their frame bound would overflow.
  static constexpr float kMaxWaitSeconds = 86400;
  static constexpr size_t kMaxPrefKeyBytes = 256;
  // Real seconds a `search` line waits for the board's searches: enough for a table's first
  // build in a sanitizer build, bounded so that a run cannot hang.
  static constexpr float kDefaultSearchSeconds = 60;
  static constexpr float kMaxSearchSeconds = 600;
  // Far beyond any shortest solution of a board the solver takes.
  static constexpr int kMaxSolveMoves = 1000;
  // The keys 'key' passes to the game besides 'back', named as the window names them.
  static constexpr std::array<std::string_view, 27> kKeyNames = {
      "kp1", "kp2", "kp3", "kp4", "kp5", "kp6", "kp7",   "kp8",    "kp9",       "q",    "e",     "a",  "d",   "z",
      "c",   "w",   "s",   "x",   "tab", "enter", "space", "ctrl+z", "shift+tab", "left", "right", "up", "down"};

  // Gives null for an unknown name. The pointer stays good for the whole run because the table is
  // static and const.
  static const Command* Find(const std::string& name) {
    for (const Command& c : Table())
      if (name == c.name) return &c;
    return nullptr;
  }

  static const std::vector<Command>& Table() {
    static const std::vector<Command> table = {
        {"frames", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           long n = 0;
           if (!ParseLong(a[0], n) || n < 0) {
             error = "frames needs a whole number of frames, got '" + a[0] + "'";
             return false;
           }
           r.Frames(n);
           return true;
         }},
        {"wait", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           float s = 0;
           if (!ParseFloat(a[0], s) || s < 0) {
             error = "wait needs seconds, got '" + a[0] + "'";
             return false;
           }
           if (s > kMaxWaitSeconds) {
             error = "wait takes at most " + std::to_string(static_cast<long>(kMaxWaitSeconds)) + " seconds, got '" +
                     a[0] + "'";
             return false;
           }
           int64_t target = r.engine_.ScaledTicks() + SecondsToTicks(s);
           // Bounded, so that a stopped clock cannot hang the run.
           long limit = static_cast<long>(s * 60 * 20) + 60;
           for (long i = 0; i < limit && r.engine_.ScaledTicks() < target && !r.quit_; ++i) r.Frames(1);
           return true;
         }},
        {"call", 1, kAny,
         [](ScriptRunner& r, Args a, std::string& error) { return r.engine_.Ops().CallWords(a[0], a.subspan(1), &error); },
         "call needs CLASS.OPERATION"},
        {"press", 1, 2,
         [](ScriptRunner& r, Args a, std::string& error) {
           int arg = 0;
           if (a.size() == 2 && !ParseInt(a[1], arg)) {
             error = "argument '" + a[1] + "' is not a whole number";
             return false;
           }
           if (!r.engine_.Ops().Has(a[0])) {
             error = "unknown operation " + a[0];
             return false;
           }
           SceneObject* b = FindButton(r.engine_.Canvas(), a[0], a.size() == 2 ? &arg : nullptr, r.engine_);
           if (!b) {
             error = "no shown, interactable button bound to " + a[0] + (a.size() == 2 ? " " + a[1] : "");
             return false;
           }
           r.engine_.QueuePress(b);
           r.Frames(1);
           return true;
         }},
        {"tap", 2, 2,
         [](ScriptRunner& r, Args a, std::string& error) {
           float x = 0, y = 0;
           if (!ParseFloat(a[0], x) || !ParseFloat(a[1], y)) {
             error = "tap needs two numbers";
             return false;
           }
           r.engine_.QueueTapWorld({x, y, 0});
           r.Frames(1);
           return true;
         }},
        {"tap-tile", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           int n = 0;
           if (!ParseInt(a[0], n)) {
             error = "tap-tile needs a tile number";
             return false;
           }
           SceneObject* tile = FindTile(a[0]);
           if (!tile) {
             error = "no tile labelled " + a[0];
             return false;
           }
           r.engine_.QueueTapWorld(tile->Position());
           r.Frames(1);
           return true;
         }},
        {"drag", 3, 3,
         [](ScriptRunner& r, Args a, std::string& error) {
           float x = 0, y = 0;
           if (!ParseFloat(a[1], x) || !ParseFloat(a[2], y)) {
             error = "drag needs CLASS.OPERATION X Y";
             return false;
           }
           return r.Drag(a[0], {x, y, 0}, error);
         }},
        {"drag-tile", 2, 2,
         [](ScriptRunner& r, Args a, std::string& error) {
           SceneObject* tile = FindTile(a[1]);
           if (!tile) {
             error = "no tile labelled " + a[1];
             return false;
           }
           return r.Drag(a[0], tile->Position(), error);
         }},
        {"key", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           if (a[0] == "back") {
             r.engine_.QueueBack();
           } else if (std::find(kKeyNames.begin(), kKeyNames.end(), a[0]) != kKeyNames.end()) {
             r.engine_.QueueKey(a[0]);
           } else {
             error = "unknown key '" + a[0] + "'";
             return false;
           }
           r.Frames(1);
           return true;
         }},
        {"clock", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           long long s = 0;
           if (!ParseLong(a[0], s)) {
             error = "clock needs whole seconds since 2017-01-01";
             return false;
           }
           if (s < kMinClock || s > kMaxClock) {
             error = "clock takes " + std::to_string(kMinClock) + " to " + std::to_string(kMaxClock) +
                     " seconds since 2017-01-01 (years 1970 to 9999), got '" + a[0] + "'";
             return false;
           }
           if (r.clock_) r.clock_->Set(DeviceClock::kEpoch2017 + s);
           return true;
         }},
        {"pref", 2, 2,
         [](ScriptRunner& r, Args a, std::string& error) {
           int v = 0;
           if (!ParseInt(a[1], v)) {
             error = "pref value must be a 32-bit whole number";
             return false;
           }
           if (a[0].size() > kMaxPrefKeyBytes) {
             error = "pref key is longer than " + std::to_string(kMaxPrefKeyBytes) + " bytes";
             return false;
           }
           r.engine_.Prefs().SetInt(a[0], v);
           return true;
         }},
        {"seed", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           long n = 0;
           if (!ParseLong(a[0], n)) {
             error = "seed needs a whole number";
             return false;
           }
           r.engine_.Random().Seed(static_cast<uint32_t>(n));
           return true;
         }},
        {"ads", 2, 2,
         [](ScriptRunner& r, Args a, std::string& error) { return AdvertCommands::SetFill(r.engine_, a[0], a[1], error); }},
        {"advert", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           if (!AdvertCommands::EndCard(r.engine_, a[0], error)) return false;
           r.Frames(1);
           return true;
         }},
        {"dump", 0, 0,
         [](ScriptRunner& r, Args, std::string&) {
           r.out_ << Dump::Line(r.engine_) << "\n";
           r.out_.flush();
           return true;
         }},
        {"search", 0, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           float s = kDefaultSearchSeconds;
           if (!a.empty() && (!ParseFloat(a[0], s) || s <= 0 || s > kMaxSearchSeconds)) {
             error = "search takes seconds above 0 and at most " + std::to_string(static_cast<long>(kMaxSearchSeconds)) +
                     ", got '" + a[0] + "'";
             return false;
           }
           if (DailyBoard* daily = LiveBehaviour<DailyBoard>(r.engine_, "DailyBoard")) daily->Settle(s);
           if (BoardPar* par = LiveBehaviour<BoardPar>(r.engine_, "BoardPar")) par->Settle(s);
           return true;
         }},
        {"solve", 0, 0,
         [](ScriptRunner& r, Args, std::string&) {
           r.out_ << SolveLine() << "\n";
           r.out_.flush();
           return true;
         }},
        {"screenshot", 1, 1,
         [](ScriptRunner& r, Args a, std::string& error) {
           // A pipe would hold the run until read, a link would write wherever it points.
           if (std::string other = DataFolder::OtherThanFile(a[0]); !other.empty()) {
             error = "screenshot " + a[0] + ": it is " + other + ", not a regular file";
             return false;
           }
           if (!r.hooks_.screenshot || !r.hooks_.screenshot(a[0])) {
             error = "could not write screenshot " + a[0];
             return false;
           }
           return true;
         }},
        {"quit", 0, kAny,
         [](ScriptRunner& r, Args, std::string&) {
           r.quit_ = true;
           return true;
         }},
    };
    return table;
  }

  // {"taps": [labels]}: the tiles to tap, fewest slides first, for the board as it stands (a
  // moving tile counted where it is going); null when there is no board, it is too big to
  // search, no shortest solution is proven within the exact search's budget, or it cannot be
  // solved. Breadth-first search up to its size, whose choice among equally short solutions
  // the recorded runs follow; the exact search of the par beyond.
  static std::string SolveLine() {
    nlohmann::json taps = nullptr;
    GameController* gc = GameController::self;
    std::optional<boardlogic::BoardState> state = gc ? BoardStateScene::FromScene(*gc) : std::nullopt;
    std::optional<std::vector<int>> found;
    if (auto board = state ? state->Slides() : std::nullopt) {
      const int cells = static_cast<int>(board->cells.size());
      if (cells <= boardlogic::kMaxSolverCells) {
        found = boardlogic::ShortestSlideTaps(board->cells, board->at, kMaxSolveMoves);
      } else if (cells <= boardlogic::kMaxExactCells) {
        boardlogic::BoardSolver::Answer a = boardlogic::BoardSolver::SolveHere(board->cells, board->at);
        if (a.par) found = std::move(a.taps);
      }
    }
    if (found) {
      taps = nlohmann::json::array();
      for (int k : *found) taps.push_back(TileLabel(gc->tiles[static_cast<size_t>(k)].Get()));
    }
    return nlohmann::json{{"taps", taps}}.dump();
  }
};

// Plays a whole drag: down on the button, kDragFrames moves, then the release, with a frame run
// after each. If the button is missing or covered it returns false before any pointer event is
// queued.
bool ScriptRunner::Drag(const std::string& beginOp, Vec3 world, std::string& error) {
  SceneObject* b = FindDragButton(engine_.Canvas(), beginOp, engine_);
  if (!b) {
    error = "no shown button whose drag begins with " + beginOp;
    return false;
  }
  // From the button's centre to the point, one pointer move a frame; the release is at the point.
  const Vec3 from = engine_.CanvasToScreen(b->Position());
  // The button lies on the canvas and the target in the world, so both are turned into screen
  // points. They are taken once: a tile or camera that moves during the drag is not followed.
  const Vec3 to = engine_.WorldToScreen(world);
  // The finger lands on whatever is drawn on top there: a panel over the button takes it.
  bool reached = false;
  // The hit may be a child of the button, such as its icon, so the walk goes up through the
  // parents until it meets the button or runs out.
  for (SceneObject* h = engine_.UiHit(from); h && !reached; h = h->Parent()) reached = h == b;
  if (!reached) {
    SceneObject* top = engine_.UiHit(from);
    error = "the button whose drag begins with " + beginOp + " is covered by " + (top ? top->name : std::string("nothing"));
    return false;
  }
  engine_.QueuePointerDown(from);
  Frames(1);
  for (int i = 1; i <= kDragFrames && !quit_; ++i) {
    // The cast avoids an integer division, which would give 0 for all steps but the last. Counting
    // from 1 makes the first move a real step, and the last one, with a factor of 1, arrives at
    // the target.
    engine_.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / kDragFrames));
    Frames(1);
  }
  engine_.QueuePointerUp(to);
  Frames(1);
  return true;
}

// True means that the line ran or had nothing to run; false comes with error set.
bool ScriptRunner::Execute(const std::string& line, std::string& error) {
  auto words = Split(line);
  // Split gives no empty words, so the first character can be read. A # starts a comment only at
  // the head of the line; further along it is an ordinary argument.
  if (words.empty() || words[0][0] == '#') return true;
  const std::string& name = words[0];
  const ScriptCommands::Command* cmd = ScriptCommands::Find(name);
  if (!cmd) {
    error = "unknown command '" + name + "'";
    return false;
  }
  // The span points into words, which therefore has to live until the handler has returned.
  Args args = Args(words).subspan(1);
  if (args.size() < cmd->minArgs || args.size() > cmd->maxArgs) {
    // A command without an upper bound needs its own message, since the usual one would print kAny
    // as a huge number. Quit goes without, as its count cannot be wrong.
    if (cmd->countError) {
      error = cmd->countError;
    } else {
      const size_t lo = cmd->minArgs, hi = cmd->maxArgs;
      // Equal bounds are given once: "'tap' takes 2 argument(s)", but "'press' takes 1 to 2
      // argument(s)".
      error = "'" + name + "' takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
              " argument(s)";
    }
    return false;
  }
  return cmd->run(*this, args, error);
}
