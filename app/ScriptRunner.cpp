// The command language of the scripted runner (see docs/scripting.md).
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/Dump.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "platform/Engine.h"

namespace {
std::vector<std::string> Split(const std::string& line) {
  std::istringstream ss(line);
  std::vector<std::string> words;
  std::string w;
  while (ss >> w) words.push_back(w);
  return words;
}

bool ParseLong(const std::string& s, long& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

bool ParseInt(const std::string& s, int& out) {
  long v = 0;
  if (!ParseLong(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// The topmost shown, interactable button bound to `op` (and `arg` when given).
SceneObject* FindButton(SceneObject* root, const std::string& op, const int* arg, Engine& e) {
  SceneObject* found = nullptr;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (!o->ActiveSelf() || o->IsDestroyed()) return;
    if (o->button && o->button->operation == op && e.IsButtonUsable(o)) {
      if (!arg || (o->button->argument && *o->button->argument == *arg)) found = o;
    }
    for (auto& c : o->Children()) visit(c.get());
  };
  visit(root);
  return found;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, SimulatedClock* clock, Hooks hooks, std::ostream& out, std::ostream& err)
    : engine_(engine), clock_(clock), hooks_(std::move(hooks)), out_(out), err_(err) {}

void ScriptRunner::Frames(long n) {
  for (long i = 0; i < n && !quit_; ++i) {
    hooks_.frame();
    if (engine_.App().quitRequested) quit_ = true;
  }
}

int ScriptRunner::Run(std::istream& in) {
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error;
    if (!Execute(line, error)) {
      err_ << "script line " << number << ": " << error << "\n";
      err_.flush();
      return 2;
    }
  }
  return 0;
}

bool ScriptRunner::Execute(const std::string& line, std::string& error) {
  auto words = Split(line);
  if (words.empty() || words[0][0] == '#') return true;
  const std::string& cmd = words[0];
  auto argc = words.size() - 1;
  auto need = [&](size_t lo, size_t hi) {
    if (argc < lo || argc > hi) {
      error = "'" + cmd + "' takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
              " argument(s)";
      return false;
    }
    return true;
  };
  if (cmd == "frames") {
    long n = 0;
    if (!need(1, 1)) return false;
    if (!ParseLong(words[1], n) || n < 0) {
      error = "frames needs a whole number of frames, got '" + words[1] + "'";
      return false;
    }
    Frames(n);
    return true;
  }
  if (cmd == "wait") {
    float s = 0;
    if (!need(1, 1)) return false;
    if (!ParseFloat(words[1], s) || s < 0) {
      error = "wait needs seconds, got '" + words[1] + "'";
      return false;
    }
    int64_t target = engine_.ScaledTicks() + SecondsToTicks(s);
    // Bounded, so that a stopped clock cannot hang the run.
    long limit = static_cast<long>(s * 60 * 20) + 60;
    for (long i = 0; i < limit && engine_.ScaledTicks() < target && !quit_; ++i) Frames(1);
    return true;
  }
  if (cmd == "call") {
    if (argc < 1) {
      error = "call needs CLASS.OPERATION";
      return false;
    }
    std::vector<int> args;
    for (size_t i = 2; i < words.size(); ++i) {
      int v = 0;
      if (!ParseInt(words[i], v)) {
        error = "argument '" + words[i] + "' is not a whole number";
        return false;
      }
      args.push_back(v);
    }
    if (!engine_.Ops().Call(words[1], args, &error)) return false;
    return true;
  }
  if (cmd == "press") {
    if (!need(1, 2)) return false;
    int arg = 0;
    if (argc == 2 && !ParseInt(words[2], arg)) {
      error = "argument '" + words[2] + "' is not a whole number";
      return false;
    }
    if (!engine_.Ops().Has(words[1])) {
      error = "unknown operation " + words[1];
      return false;
    }
    SceneObject* b = FindButton(engine_.Canvas(), words[1], argc == 2 ? &arg : nullptr, engine_);
    if (!b) {
      error = "no shown, interactable button bound to " + words[1] + (argc == 2 ? " " + words[2] : "");
      return false;
    }
    engine_.QueuePress(b);
    Frames(1);
    return true;
  }
  if (cmd == "tap") {
    float x = 0, y = 0;
    if (!need(2, 2)) return false;
    if (!ParseFloat(words[1], x) || !ParseFloat(words[2], y)) {
      error = "tap needs two numbers";
      return false;
    }
    engine_.QueueTapWorld({x, y, 0});
    Frames(1);
    return true;
  }
  if (cmd == "tap-tile") {
    int n = 0;
    if (!need(1, 1)) return false;
    if (!ParseInt(words[1], n)) {
      error = "tap-tile needs a tile number";
      return false;
    }
    GameController* gc = GameController::self;
    SceneObject* tile = nullptr;
    if (gc)
      for (auto& r : gc->tiles)
        if (SceneObject* o = r.Get(); o && o->Child(1) && o->Child(1)->text && o->Child(1)->text->text == words[1])
          tile = o;
    if (!tile) {
      error = "no tile labelled " + words[1];
      return false;
    }
    engine_.QueueTapWorld(tile->Position());
    Frames(1);
    return true;
  }
  if (cmd == "key") {
    if (!need(1, 1)) return false;
    if (words[1] != "back") {
      error = "unknown key '" + words[1] + "' (only 'back')";
      return false;
    }
    engine_.QueueBack();
    Frames(1);
    return true;
  }
  if (cmd == "clock") {
    long s = 0;
    if (!need(1, 1)) return false;
    if (!ParseLong(words[1], s)) {
      error = "clock needs whole seconds since 2017-01-01";
      return false;
    }
    if (clock_) clock_->Set(DeviceClock::kEpoch2017 + s);
    return true;
  }
  if (cmd == "pref") {
    int v = 0;
    if (!need(2, 2)) return false;
    if (!ParseInt(words[2], v)) {
      error = "pref value must be a 32-bit whole number";
      return false;
    }
    engine_.Prefs().SetInt(words[1], v);
    return true;
  }
  if (cmd == "seed") {
    long n = 0;
    if (!need(1, 1)) return false;
    if (!ParseLong(words[1], n)) {
      error = "seed needs a whole number";
      return false;
    }
    engine_.Random().Seed(static_cast<uint32_t>(n));
    return true;
  }
  if (cmd == "dump") {
    if (!need(0, 0)) return false;
    out_ << Dump::Line(engine_) << "\n";
    out_.flush();
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(1, 1)) return false;
    if (!hooks_.screenshot || !hooks_.screenshot(words[1])) {
      error = "could not write screenshot " + words[1];
      return false;
    }
    return true;
  }
  if (cmd == "quit") {
    quit_ = true;
    return true;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}
