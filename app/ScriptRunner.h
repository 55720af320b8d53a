// The scripted runner: plays the real game from a script of one command a line.
#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/Vec3.h"

class Engine;
class SimulatedClock;

class ScriptRunner {
 public:
  struct Hooks {
    std::function<void()> frame;                               // runs one frame
    std::function<bool(const std::string& path)> screenshot;  // writes a PNG
  };
  // A longer script line stops the run: past this it is not a script.
  static constexpr size_t kMaxLineBytes = 64 * 1024;

  ScriptRunner(Engine& engine, SimulatedClock* clock, Hooks hooks, std::ostream& out, std::ostream& err);
  // Runs every line of `in`. Returns 0, or 2 for a malformed, unknown or too long line (the
  // message names the line number).
  int Run(std::istream& in);
  // Runs one line; false with `error` set when it is malformed or cannot be done.
  bool Execute(const std::string& line, std::string& error);
  bool QuitRequested() const { return quit_; }

 private:
  friend struct ScriptCommands;  // the command table, in ScriptRunner.cpp
  void Frames(long n);
  // A drag gesture from the shown button whose drag begins with `beginOp` to a world point:
  // press, kDragFrames pointer moves a frame apart, release there.
  bool Drag(const std::string& beginOp, Vec3 world, std::string& error);
  static constexpr int kDragFrames = 10;
  Engine& engine_;
  SimulatedClock* clock_;
  Hooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
  bool quit_ = false;
};
