// The scripted runner: plays the real game from a script of one command a line.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>

class Engine;
class SimulatedClock;

class ScriptRunner {
 public:
  struct Hooks {
    std::function<void()> frame;                               // runs one frame
    std::function<bool(const std::string& path)> screenshot;  // writes a PNG
  };
  ScriptRunner(Engine& engine, SimulatedClock* clock, Hooks hooks, std::ostream& out, std::ostream& err);
  // Runs every line of `in`. Returns 0, or 2 for a malformed line or an unknown command (the
  // message names the line number).
  int Run(std::istream& in);
  // Runs one line; false with `error` set when it is malformed or cannot be done.
  bool Execute(const std::string& line, std::string& error);
  bool QuitRequested() const { return quit_; }

 private:
  void Frames(long n);
  Engine& engine_;
  SimulatedClock* clock_;
  Hooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
  bool quit_ = false;
};
