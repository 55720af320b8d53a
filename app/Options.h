// The game's command line: what a run is asked to do, read the same way by every main.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<uint32_t> seed;
  std::string renderer = "software";
  bool unpaced = false;
  bool verbose = false;
  bool adsOff = false;
};

// Reads argv into `opt`. Returns the exit code when the run ends here: 0 after --help or
// --version (written to `out`), 2 for a usage error (written to `err` with the usage); nothing
// when the game is to start.
std::optional<int> ParseOptions(int argc, char** argv, Options& opt, std::ostream& out, std::ostream& err);
