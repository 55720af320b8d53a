// The game binary driven over two pipes, one script line at a time, so that a test can choose
// each line from the dump before it and run frames until a condition holds.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/StoreTestSupport.h"

namespace runner_test {

// Standard error (the debug log) goes to a file: an unread pipe would fill up and stall the game.
class PipedGame {
 public:
  // `binary` is the game's executable (a copy of it, to give it resources of its own);
  // `runAs`, words of a command that runs the rest (another user, other limits), if any.
  PipedGame(const std::string& dataDir, const std::string& home, const std::string& errFile, int seed,
            const std::string& binary = TESSARO_BINARY, const std::vector<std::string>& runAs = {})
      : errFile_(errFile) {
    signal(SIGPIPE, SIG_IGN);  // a game that died must fail the test, not kill it
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    // --verbose: the debug log comes to standard error too, for the failure messages. No
    // adverts unless a test asks a network for them: a card would cover the screens.
    std::vector<std::string> words = runAs;
    for (const std::string& w : {binary, std::string("--headless"), std::string("--verbose"), std::string("--ads"),
                                 std::string("off"), std::string("--data-dir"), dataDir, std::string("--script"),
                                 std::string("-"), std::string("--seed"), std::to_string(seed)})
      words.push_back(w);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
      // Never the real data folder of whoever runs the tests.
      setenv("XDG_DATA_HOME", home.c_str(), 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fdopen(fromChild[0], "r");
  }
  ~PipedGame() { Finish(); }
  PipedGame(const PipedGame&) = delete;
  PipedGame& operator=(const PipedGame&) = delete;

  bool Started() const { return pid_ > 0 && out_; }

  bool Send(const std::string& line) {
    std::string l = line + "\n";
    return in_ >= 0 && write(in_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
  }

  // Sends `dump` and reads its line; nullopt when the game has stopped.
  std::optional<nlohmann::json> Dump() {
    auto j = Ask("dump");
    if (j) {
      for (const auto& l : (*j)["log"]) log_.push_back(l.get<std::string>());
    }
    return j;
  }

  // Sends `solve` and reads its line ({"taps": [...] or null}); nullopt when the game has stopped.
  std::optional<nlohmann::json> Solve() { return Ask("solve"); }

  // Dumps every `step` frames, at most `maxFrames` frames on, until `done` holds.
  template <class Pred>
  std::optional<nlohmann::json> FramesUntil(int step, int maxFrames, Pred done) {
    std::optional<nlohmann::json> j;
    for (int run = 0;; run += step) {
      j = Dump();
      if (!j || done(*j) || run >= maxFrames) return j;
      if (!Send("frames " + std::to_string(step))) return std::nullopt;
    }
  }

  // Presses the daily gift calendar's close button (a first start opens the calendar over the
  // main menu) and waits until it has gone; false when it never went.
  bool CloseCalendar() {
    if (!Send("press DailyGifts.CloseDailyGiftPanel")) return false;
    auto d = FramesUntil(5, 120, [](const nlohmann::json& j) {
      for (const auto& s : j["shown"])
        if (s == "dailyGifts") return false;
      return true;
    });
    if (!d) return false;
    for (const auto& s : (*d)["shown"])
      if (s == "dailyGifts") return false;
    return true;
  }

  // Every message-log line the dumps have carried so far.
  const std::vector<std::string>& Log() const { return log_; }

  // The last lines of the debug log, for a failure message.
  std::string ErrTail() const {
    std::string all = ReadBytes(errFile_);
    return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
  }

  // Kills the game at once, as a power button or the system would; Finish() then reaps it.
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }

  // Ends the run; the exit code, or -1 when it did not end normally.
  int Finish() {
    if (pid_ <= 0) return exitCode_;
    Send("quit");
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (out_) fclose(out_);
    out_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

 private:
  // Sends a command that answers with one JSON line and reads that line.
  std::optional<nlohmann::json> Ask(const std::string& command) {
    if (!Send(command) || !out_) return std::nullopt;
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&buf, &cap, out_);
    std::optional<nlohmann::json> j;
    if (n > 0) j = nlohmann::json::parse(std::string(buf, static_cast<size_t>(n)), nullptr, false);
    free(buf);
    if (j && j->is_discarded()) j.reset();
    return j;
  }

  std::string errFile_;
  pid_t pid_ = -1;
  int in_ = -1;
  FILE* out_ = nullptr;
  int exitCode_ = -1;
  std::vector<std::string> log_;
};

// Whether a dump lists `panel` among the panels on screen.
inline bool Shown(const nlohmann::json& dump, const std::string& panel) {
  return std::find(dump["shown"].begin(), dump["shown"].end(), panel) != dump["shown"].end();
}

}  // namespace runner_test
