// The options, their checks and the usage text.
#include "app/Options.h"

#include <ostream>

namespace {
// Walks argv once from left to right, writing each recognised option straight into the caller's
// Options, and stops at the first help, version or bad word. Rules that tie two options together
// wait until the walk is over, so the order of the words does not matter to them. Fields set
// before an error stay set.
const char* kUsage =
    "usage: tessaro [options]\n"
    "  --headless            run without a window or audio device (needs --script)\n"
    "  --script FILE         run the commands of FILE ('-' for standard input)\n"
    "  --data-dir DIR        keep stored progress in DIR (default $XDG_DATA_HOME/tessaro)\n"
    "  --seed N              seed the random source, for repeatable runs\n"
    "  --renderer NAME       'software' (default) or 'accelerated'\n"
    "  --ads house|off       'house' (default): the game's own advert cards; 'off': no adverts\n"
    "  --unpaced             with --script in a window: run the frames as fast as they are\n"
    "                        drawn instead of 60 a second\n"
    "  --verbose             also write the debug log to standard error (it is always kept in\n"
    "                        tessaro.log in the data folder)\n"
    "  --help                show this help\n"
    "  --version             show the version\n";

int UsageError(std::ostream& err, const std::string& msg) {
  err << "tessaro: " << msg << "\n" << kUsage;
  return 2;
}

// The whole word must be the number: "12x" stops after 2 of 3 characters and is refused. An empty
// word or one beyond 64 bits makes stoll throw, which counts as a refusal too.
bool ParseSeed(const std::string& s, uint32_t& out) {
  try {
    size_t used = 0;
    long long v = std::stoll(s, &used);
    if (used != s.size()) return false;
    // Keeps the low 32 bits, so -1 gives 4294967295 and 4294967296 gives 0.
    out = static_cast<uint32_t>(v);
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& opt, std::ostream& out, std::ostream& err) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next word whatever it looks like and steps `i` past it: in "--script --headless"
    // the script is named "--headless".
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out << "Tessaro " << TESSARO_VERSION << ": slide numbered tiles home on hexagonal boards.\n" << kUsage;
      return 0;
    } else if (a == "--version") {
      out << "tessaro " << TESSARO_VERSION << "\n";
      return 0;
    } else if (a == "--verbose") {
      opt.verbose = true;
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--script") {
      if (!value(v)) return UsageError(err, "--script needs a file");
      opt.script = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return UsageError(err, "--data-dir needs a folder");
      opt.dataDir = v;
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseSeed(v, s)) return UsageError(err, "--seed needs a whole number");
      opt.seed = s;
    } else if (a == "--ads") {
      // value() must run first, as it fills `v`. When the option is repeated the last one wins.
      if (!value(v) || (v != "house" && v != "off")) return UsageError(err, "--ads is 'house' or 'off'");
      opt.adsOff = v == "off";
    } else if (a == "--unpaced") {
      opt.unpaced = true;
    } else if (a == "--renderer") {
      if (!value(v) || (v != "software" && v != "accelerated"))
        return UsageError(err, "--renderer is 'software' or 'accelerated'");
      opt.renderer = v;
    } else {
      return UsageError(err, "unknown option '" + a + "'");
    }
  }
  // main has no window backend in a headless run and would call Run on a null one if there were no
  // script.
  if (opt.headless && !opt.script) return UsageError(err, "--headless needs --script");
  if (opt.unpaced && !opt.script) return UsageError(err, "--unpaced needs --script");
  return std::nullopt;
}
