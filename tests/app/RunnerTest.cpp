// The built binary as other programs use it: the scripted runner's contract, its errors and
// the command line.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/StoreTestSupport.h"

namespace {

using nlohmann::json;

// The code stays -1 when there is no exit status to report: the process could not be started or
// waited for, or a signal ended it. Since a normal exit gives 0 to 255, -1 cannot be mistaken for
// one.
struct RunResult {
  int code = -1;
  std::string out, err;
  // Splits at newlines; a final newline adds no empty last line, and empty output gives no lines
  // at all, so the size can be compared directly with the number of dumps expected.
  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream ss(out);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
  }
};

// Runs the game binary with `args`, feeding `input` on standard input.
RunResult RunTessaro(const std::vector<std::string>& args, const std::string& input = "") {
  // The streams are files in a folder of this run's own. With pipes, a child that filled one would
  // block while the parent sat in waitpid; with files the parent can wait first and read
  // afterwards.
  TempDir io;
  WriteBytes(io / "in", input);
  const std::string outPath = io / "out", errPath = io / "err", inPath = io / "in", home = io / "home";
  pid_t pid = fork();
  if (pid == 0) {
    // From here to execv the code runs in the child, so the redirections and the changed
    // environment do not touch the test process.
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 tells a failed redirection from 127, a failed exec. _exit rather than exit keeps the
    // child from running the test program's exit handlers and from flushing its copied output
    // buffers a second time.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Whatever happens, never the real data folder of whoever runs the tests.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // By convention argv[0] is the program itself, so the caller's arguments start at index 1.
    std::vector<std::string> all = {TESSARO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer into the strings of `all`, which must not be changed or resized between
    // here and execv.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(TESSARO_BINARY, argv.data());
    _exit(127);
  }
  RunResult r;
  int status = 0;
  // A failed fork is tested first, because waitpid with a pid of -1 would wait for any child
  // instead of this one.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "could not run " << TESSARO_BINARY;
    return r;
  }
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadBytes(outPath);
  r.err = ReadBytes(errPath);
  return r;
}

// The script goes in through standard input, which is what `-` after --script selects. The data
// folder belongs to the caller, so two calls with the same folder act as two successive starts of
// the game.
RunResult RunScript(const std::string& dataDir, const std::string& script, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--script", "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunTessaro(args, script);
}

// Every stdout line of a run must be one JSON dump.
std::vector<json> Dumps(const RunResult& r) {
  std::vector<json> out;
  for (auto& line : r.OutLines()) {
    // With exceptions turned off, a bad line yields a discarded value instead of a throw, so the
    // test reports the line's text and goes on. The value is still added, which keeps the result
    // as long as the output.
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
    out.push_back(j);
  }
  return out;
}

// The main scene follows the start scene after two seconds (120 frames).
const std::string kLoad = "frames 130\n";
// A first start opens the daily gift calendar over everything; the player closes it.
const std::string kCloseCalendar = "press DailyGifts.CloseDailyGiftPanel\nwait 0.3\n";

// Both runs use one folder, so the second starts from what the first stored. playCount must rise
// from 1 to 2, while the 100 coins and 4 stoneBreakers must stay as they are: a starting gift
// handed out on every start would show up here.
TEST(RunnerContract, AFirstAndASecondRunOnAnEmptyFolder) {
  TempDir data;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // 200 frames go past the 120 after which the main scene appears, so the dump shows the MAIN
    // menu.
    RunResult r = RunScript(data.Path(), "frames 200\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.OutLines();
    ASSERT_EQ(lines.size(), 1u) << "standard output carries only the dump:\n" << r.out;
    json d = json::parse(lines[0]);
    EXPECT_EQ(d["coins"], 100);
    EXPECT_EQ(d["prefs"]["firstLoad"], 1);
    EXPECT_EQ(d["prefs"]["playCount"], run);
    EXPECT_EQ(d["prefs"]["myCoins"], 100);
    EXPECT_EQ(d["prefs"]["stoneBreakers"], 4);
    EXPECT_EQ(d["menu"], "MAIN");
    EXPECT_EQ(d["frame"], 200);
    for (const char* key : {"time", "isReady", "MoveCount", "lastLevel", "levelType", "levelTime", "allowedMoves",
                            "levelCost", "rewardCoins", "hiddenField", "camera", "texts", "prefs", "moves", "tiles",
                            "fixedTiles", "bgTiles", "shown", "log"})
      EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_EQ(d["texts"]["txtCoins"], "100");
  }
}

TEST(RunnerContract, AScriptFileWorksLikeStandardInput) {
  TempDir data, dir;
  // One script covers the forms a line may take: a comment, a blank line and a Windows line
  // ending, whose carriage return must not become part of the number 130. The second dump stands
  // after quit and must not appear.
  WriteBytes(dir / "script.txt", "# a comment\n\nframes 130\r\npref myCoins 250\ndump\nquit\ndump\n");
  RunResult r = RunTessaro({"--headless", "--data-dir", data.Path(), "--script", dir / "script.txt"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto dumps = Dumps(r);
  ASSERT_EQ(dumps.size(), 1u) << "nothing runs after quit";
  EXPECT_EQ(dumps[0]["prefs"]["myCoins"], 250);
  EXPECT_EQ(dumps[0]["frame"], 130);
}

TEST(RunnerContract, ABadLineStopsTheRunNamingItsLineAndTheStoreStaysAsItWas) {
  // Places a screenshot may not go: the picture is never waited on, written through or put
  // in a folder's place.
  TempDir odd;
  const std::string pipe = odd / "pipe", link = odd / "link", folder = odd / "folder";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::filesystem::create_symlink(odd / "target.png", link);
  std::filesystem::create_directory(folder);
  const struct {
    std::string line;
    std::string errorPart;
  } cases[] = {
      {"frobnicate 3", "unknown command"},
      {"frames", "argument"},
      {"frames ten", "frames"},
      {"frames -5", "frames"},
      {"wait soon", "wait"},
      {"call GameController.BtnStartLevel 5", "argument"},
      {"call GameController.BtnStartLevel 5 x", "not a whole number"},
      {"call Nobody.Nothing", "unknown operation"},
      {"call CB_Controller.didCompleteRewardedVideo Default ten", "not a whole number"},
      {"call Admob_Controller.HandleRewardBasedVideoRewarded lots coins", "not a number"},
      {"call Applovin_Controller.onAppLovinEventReceived", "argument"},
      {"press GameController.BtnSkip", "no shown"},  // the skip button is not on the main screen
      {"press Nobody.Nothing", "unknown operation"},
      {"pref myCoins lots", "pref"},
      {"pref myCoins 99999999999", "32-bit"},
      {"key f12", "unknown key"},
      {"tap 1", "argument"},
      {"tap-tile 3", "no tile"},
      // The power-up widgets show only on the playing screen.
      {"drag PowerUps.HammerBeginDrag 0 0", "no shown button"},
      {"drag PowerUps.PortalBeginDrag x 0", "drag needs"},
      {"drag PowerUps.HammerBeginDrag 0", "argument"},
      {"drag-tile PowerUps.PortalBeginDrag 3", "no tile"},
      {"clock noon", "clock"},
      {"seed", "argument"},
      {"dump now", "argument"},
      {"solve now", "argument"},
      // The networks by the mediation's names, every one of them in the message.
      {"ads Facebook ready", "ads needs a network (Applovin, CB, Plaza or Admob), got 'Facebook'"},
      {"ads applovin ready", "ads needs a network"},
      {"ads CB full", "ads takes ready, empty or fail"},
      {"advert finish", "no advert card on screen"},
      // Values past what a run can mean.
      {"clock 9223372036854775807", "clock takes"},
      {"clock -1483228801", "clock takes"},
      {"clock 251919072000", "clock takes"},
      {"wait 1e30", "at most 86400"},
      {"wait 86400.01", "at most 86400"},
      {"wait nan", "wait"},
      {"wait inf", "wait"},
      {"wait -1", "wait"},
      {"pref " + std::string(257, 'k') + " 1", "longer than 256"},
      {"# " + std::string(65535, 'x'), "longer than 65536"},
      {"screenshot " + pipe, "named pipe"},
      {"screenshot " + link, "symbolic link"},
      {"screenshot " + folder, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    TempDir data;
    // Line 5 is the bad one: comments and blank lines count.
    RunResult r = RunScript(data.Path(), "# set-up\n\n" + kLoad + "pref marker 1\n" + c.line +
                                             "\npref marker 2\ndump\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    RunResult after = RunScript(data.Path(), "dump\n");
    ASSERT_EQ(after.code, 0) << after.err;
    auto dumps = Dumps(after);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["prefs"]["marker"], 1) << "nothing after the bad line reached the store";
    EXPECT_EQ(dumps[0]["prefs"]["playCount"], 1) << "the main scene of the stopped run had started once";
  }
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(pipe)));
  EXPECT_FALSE(std::filesystem::exists(odd / "target.png")) << "written through the link";
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(RunnerContract, ValuesAtTheEndsOfTheirRangesAreTaken) {
  const std::string longestKey(256, 'k');
  const struct {
    std::string line;
  } cases[] = {
      {"clock -1483228800"},    // 1970-01-01
      {"clock 251919071999"},   // 9999-12-31 23:59:59
      {"wait 0"},
      {"pref " + longestKey + " 3"},
      {"# " + std::string(65534, 'x')},  // a line of exactly 64 KiB
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    TempDir data;
    RunResult r = RunScript(data.Path(), c.line + "\ndump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(Dumps(r).size(), 1u);
  }
  TempDir data;
  // An exit code of 0 would not show a key cut short, so the value is read back under the full 256
  // characters.
  RunResult r = RunScript(data.Path(), "pref " + longestKey + " 3\ndump\n");
  auto d = Dumps(r);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["prefs"][longestKey], 3);
}

TEST(RunnerContract, SolvePrintsTheTapsThatSolveTheBoard) {
  TempDir data;
  // Before any board there is nothing to solve.
  RunResult none = RunScript(data.Path(), kLoad + "solve\n");
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(none.out, "{\"taps\":null}\n");
  // Level 3 shuffled and handed over, then solved by the taps the runner names.
  RunResult r = RunScript(data.Path(),
                          "pref M_Tutorial_Key 1\npref bulbtutorial_Key 1\npref unlockedLevel 3\n" + kLoad + kCloseCalendar +
                              "call GameController.BtnStartLevel 3 0\nwait 4\npress InitializeLevel.Shuffle\nwait 5\n"
                              "dump\nsolve\n",
                          {"--seed", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.OutLines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  json board = json::parse(lines[0]);
  ASSERT_TRUE(board["isReady"].get<bool>()) << "the shuffle did not hand over";
  json taps = json::parse(lines[1])["taps"];
  ASSERT_TRUE(taps.is_array() && !taps.empty()) << lines[1];
  // The second run repeats the set-up, waits and seed of the first in a new folder, so the same
  // board comes up and the taps found there fit it. A change to one script has to be made in the
  // other as well.
  std::string script = "pref M_Tutorial_Key 1\npref bulbtutorial_Key 1\npref unlockedLevel 3\n" + kLoad + kCloseCalendar +
                       "call GameController.BtnStartLevel 3 0\nwait 4\npress InitializeLevel.Shuffle\nwait 5\n";
  // Taps are played in the order given, with a second between them.
  for (const auto& t : taps) script += "tap-tile " + t.get<std::string>() + "\nwait 1\n";
  // solve is asked right after the last tap's wait, while the board is still there, and the three
  // seconds after it let the completion menu open before the dump.
  script += "solve\nwait 3\ndump\n";
  TempDir again;
  RunResult played = RunScript(again.Path(), script, {"--seed", "3"});
  ASSERT_EQ(played.code, 0) << played.err;
  auto out = played.OutLines();
  ASSERT_EQ(out.size(), 2u) << played.out;
  EXPECT_EQ(out[0], "{\"taps\":[]}") << "a solved board needs no taps";
  json done = json::parse(out[1]);
  EXPECT_EQ(done["menu"], "LEVEL_COMPLETE");
  // Each tap must have counted as exactly one move; an ignored tap would leave MoveCount lower.
  EXPECT_EQ(done["MoveCount"], taps.size());
}

TEST(RunnerContract, TheSameSeedAndClockGiveTheSameDumps) {
  // The explosion draws its forces from the random source, so the dump shows the seed.
  const std::string script = "clock 230000000\n" + kLoad +
                             "dump\ncall GameController.BtnStartLevel 3 0\nwait 4\ndump\n"
                             "call GameController.ExplodeEffect\nwait 0.5\ndump\n";
  // Each run gets a new folder, as stored progress from an earlier run would change the dumps. It
  // returns the raw text, so runs are compared byte for byte.
  auto run = [&](const std::string& seed) {
    TempDir data;
    RunResult r = RunScript(data.Path(), script, {"--seed", seed});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.OutLines().size(), 3u);
    return r.out;
  };
  const std::string first = run("7");
  EXPECT_EQ(run("7"), first);
  EXPECT_NE(run("8"), first) << "a different seed throws the tiles differently";
  // A `seed` line reseeds the same way.
  TempDir data;
  // This run has no --seed option. The seed line stands before everything else, so nothing is
  // drawn from the random source ahead of it, and the output must equal that of --seed 7.
  RunResult r = RunScript(data.Path(), "seed 7\n" + script);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, first);
}

// Three dumps are compared: the level screen before the press, the same screen after pressing
// locked level 5, and the game after pressing level 3. As unlockedLevel is 3, the last press also
// shows that the highest unlocked level itself can be played.
TEST(RunnerContract, ALockedLevelFromTheLevelScreenChangesNothingButTheMessageBox) {
  TempDir data;
  RunResult r = RunScript(data.Path(),
                          "pref M_Tutorial_Key 1\npref unlockedLevel 3\n" + kLoad +
                              "press MenuController.ChangeMenu 1\nwait 2\ndump\n"
                              "press GameController.OnClicklevelFromLevelScreen 5\ndump\n"
                              "press MenuController.CloseMessage\n"
                              "press GameController.OnClicklevelFromLevelScreen 3\ndump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto d = Dumps(r);
  ASSERT_EQ(d.size(), 3u);
  const json &before = d[0], &locked = d[1], &open = d[2];
  EXPECT_EQ(before["menu"], "LEVEL_SELECTION");
  EXPECT_EQ(locked["menu"], "LEVEL_SELECTION");
  EXPECT_EQ(locked["texts"]["txtMessage"], "Level 5 is locked!\nClear previous levels first.");
  for (const char* key : {"prefs", "coins", "lastLevel", "levelType", "tiles", "fixedTiles", "bgTiles", "isReady"})
    EXPECT_EQ(locked[key], before[key]) << key;
  // Copies, because the one text that may differ has to be removed before the rest can be compared
  // as a whole.
  json textsBefore = before["texts"], textsLocked = locked["texts"];
  textsBefore.erase("txtMessage");
  textsLocked.erase("txtMessage");
  EXPECT_EQ(textsLocked, textsBefore);
  // The locked list is rebuilt without messageBox and in its old order. JSON arrays compare
  // element by element, so anything else shown, hidden or moved would fail.
  json shownBefore = before["shown"], shownLocked = json::array();
  for (auto& s : locked["shown"])
    if (s != "messageBox") shownLocked.push_back(s);
  EXPECT_EQ(shownLocked, shownBefore);
  // Needed as well, since the filtered comparison would also pass if no message box had appeared.
  EXPECT_NE(std::find(locked["shown"].begin(), locked["shown"].end(), "messageBox"), locked["shown"].end());
  EXPECT_EQ(open["menu"], "IN_GAME");
  EXPECT_EQ(open["lastLevel"], 3);
  EXPECT_EQ(open["texts"]["levelTitle"], "Level 3");
}

TEST(RunnerContract, TheNotificationChoiceAndRunCounterThroughTheStore) {
  // The 7 shows that a stored value other than 0 or 1 is kept, not turned into a plain yes or no.
  const struct {
    int stored, after;
  } cases[] = {{0, 0}, {1, 1}, {7, 7}};
  for (auto c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir data;
    RunResult r = RunScript(data.Path(), "pref Notification_Key " + std::to_string(c.stored) + "\n" + kLoad + "dump\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto d = Dumps(r);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["prefs"]["Notification_Key"], c.after);
  }
}

// ---- the command line ----

TEST(CommandLine, HelpAndVersionPrintToStandardOutput) {
  for (const char* opt : {"--help", "--version"}) {
    SCOPED_TRACE(opt);
    RunResult r = RunTessaro({opt});
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.out.empty());
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  EXPECT_NE(RunTessaro({"--help"}).out.find("--script"), std::string::npos);
  EXPECT_NE(RunTessaro({"--version"}).out.find(TESSARO_VERSION), std::string::npos);
}

TEST(CommandLine, BadOptionsExitTwoWithALineOnStandardError) {
  TempDir data;
  // The part is looked for in the first line of the error only, because the usage text that
  // follows may name the same options. --headless alone is refused with a message naming --script,
  // so it cannot run without a script.
  const struct {
    std::vector<std::string> args;
    std::string firstLinePart;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--headless"}, "--script"},
      {{"--seed", "abc", "--headless", "--script", "-"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--script"}, "--script"},
      {{"--renderer", "fancy"}, "--renderer"},
      {{"--unpaced"}, "--unpaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    RunResult r = RunTessaro(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Without a newline, find gives npos and substr takes the whole text, so a one-line error
    // works too.
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(first.find(c.firstLinePart), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << "the usage follows the error";
  }
}

// Debug lines (the records file's notes among them) are kept in the data folder's log file and
// reach standard error only with --verbose; standard output carries the dumps alone.
TEST(CommandLine, DebugLinesGoToTheLogFileAndToStandardErrorOnlyWhenVerbose) {
  // "File Created" serves as the sample debug line. The log file must hold it in both rounds,
  // while standard error must hold it exactly when verbose is true.
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    TempDir data;
    RunResult r = RunScript(data.Path(), "frames 200\ndump\n", verbose ? std::vector<std::string>{"--verbose"}
                                                                        : std::vector<std::string>{});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.OutLines().size(), 1u) << r.out;
    const std::string log = ReadBytes(data / "tessaro.log");
    EXPECT_NE(log.find("File Created"), std::string::npos) << log;
    EXPECT_EQ(r.err.find("File Created") != std::string::npos, verbose) << r.err;
    // Stricter than the check above: a quiet run without problems prints nothing at all on
    // standard error.
    if (!verbose) EXPECT_EQ(r.err, "");
  }
  EXPECT_NE(RunTessaro({"--help"}).out.find("--verbose"), std::string::npos);
}

// A warning the player should see (stored progress that could not be read) reaches standard
// error without --verbose, and the log file too.
TEST(CommandLine, WarningsReachStandardErrorWithoutVerbose) {
  TempDir data;
  // 4096 letters are no database, so opening the preferences fails. The run must still finish with
  // code 0, having only warned about it.
  WriteBytes(data / "prefs.db", std::string(4096, 'x'));
  RunResult r = RunScript(data.Path(), "frames 10\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Preferences: database"), std::string::npos) << r.err;
  EXPECT_NE(ReadBytes(data / "tessaro.log").find("Preferences: database"), std::string::npos);
  EXPECT_EQ(r.err.find("File Created"), std::string::npos) << "debug lines stay in the log file";
}

TEST(CommandLine, AScriptThatIsNotARegularFileExitsTwoBeforeAnythingStarts) {
  TempDir dir;
  const std::string fifo = dir / "pipe";
  // Opening a pipe for reading normally blocks until some process opens it for writing, and
  // reading /dev/zero never reaches an end, so a runner that simply opened its script would hang
  // on either case.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    const char* name;
    std::string path;
    std::string reason;
  } cases[] = {
      {"missing", dir / "no-such-script", "No such file"},
      {"a folder", dir.Path(), "folder"},
      {"a device that never ends", "/dev/zero", "not a regular file"},
      {"a pipe nobody writes", fifo, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This folder is not created here, so its absence after the run shows that the script was
    // checked before the data folder was set up.
    const std::string data = dir / "data";
    RunResult r = RunTessaro({"--headless", "--data-dir", data, "--script", c.path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("cannot read script " + c.path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder was touched";
  }
}

}  // namespace

namespace {
// A drag starts where a finger would land: a panel drawn over the widget takes it, and the run
// says so instead of dragging nothing.
TEST(RunnerContract, ADragOntoACoveredWidgetStopsTheRun) {
  TempDir data;
  RunResult r = RunScript(data.Path(), "pref M_Tutorial_Key 1\npref unlockedLevel 30\npref t_portal 1\npref t_stone 1\n" + kLoad +
                                           "call GameController.BtnStartLevel 13 0\nframes 150\n"
                                           "press InitializeLevel.Shuffle\nwait 3\n"
                                           "call PowerUps.ShopPanelOpen\nwait 1\n"
                                           "drag PowerUps.HammerBeginDrag -0.5 -1.72\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("covered by"), std::string::npos) << r.err;
}

// The house network's loads draw their latency and fill from the seed: a seeded run repeats to
// the frame, and another seed loads at other moments.
TEST(RunnerAdverts, TheHouseNetworkRepeatsUnderASeed) {
  // The adverts' part of the dump: the card and the message log (the clock's date may differ).
  auto cardSeconds = [](int seed, std::string& out) {
    TempDir data;
    RunResult r = RunTessaro({"--headless", "--ads", "house", "--seed", std::to_string(seed), "--data-dir", data.Path(),
                              "--script", "-"},
                             // The calendar of a first start closed, and the level list reached
                             // without a press: a menu card opens only on a screen just reached.
                             "frames 200\ncall DailyGifts.CloseDailyGiftPanel\nframes 620\n"
                             "call MenuController.BtnLevels\nframes 180\ndump\n");
    EXPECT_EQ(r.code, 0) << r.err;
    auto lines = r.OutLines();
    if (lines.empty()) return -1.0;
    auto dump = nlohmann::json::parse(lines[0]);
    out = dump["ads"].dump() + dump["log"].dump();
    auto card = dump["ads"]["card"];
    return card.is_null() ? -1.0 : card["seconds"].get<double>();
  };
  std::string a, b, c;
  double first = cardSeconds(10, a), again = cardSeconds(10, b), other = cardSeconds(11, c);
  // The menu's own interstitial shows some ten seconds after its load completes, the screen
  // having changed shortly before.
  EXPECT_GT(first, 0) << a;
  EXPECT_EQ(again, first);
  EXPECT_EQ(a, b);
  EXPECT_NE(first, other);
}
// The first "Free coins" of a run, from a fresh folder: the Plaza client has been loading since
// the start, so the press finds its video; with nothing anywhere the player is told so and the
// popup stays for another try.
TEST(RunnerAdverts, TheFirstFreeCoinsPressOfARunFindsAVideoOrSaysThereIsNone) {
  struct Case {
    const char* name;
    const char* plaza;  // an extra `ads` line for Plaza, or empty for its seeded fill
    bool cardShows;
    const char* lastLog;
    const char* message;
  };
  const Case cases[] = {
      {"loaded since the start", "", true, "Has_Rewarded", ""},
      {"nothing anywhere", "ads Plaza empty\n", false, "Has_Rewarded Not Found", "No video right now, try again in a moment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    const std::string script = std::string(
                                   "pref M_Tutorial_Key 1\npref First_Time_Tutorial_Complete_Key 1\npref FileCheckKey 1\n"
                                   "ads Applovin empty\nads CB empty\nads Admob empty\n") +
                               c.plaza +
                               "wait 4\npress DailyGifts.CloseDailyGiftPanel\nframes 30\n"
                               "press GameController.BtnWatchAnAd\nframes 30\npress GameController.WatchAdConfirm\n"
                               "frames 2\ndump\n";
    RunResult r = RunTessaro({"--headless", "--ads", "house", "--seed", "1", "--data-dir", data.Path(), "--script", "-"},
                             script);
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.OutLines();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    auto dump = nlohmann::json::parse(lines[0]);
    ASSERT_FALSE(dump["log"].empty());
    EXPECT_EQ(dump["log"].back(), c.lastLog);
    EXPECT_EQ(!dump["ads"]["card"].is_null(), c.cardShows) << dump["ads"];
    EXPECT_EQ(dump["texts"]["txtMessage"], c.message);
    bool popupShown = false;
    for (const auto& s : dump["shown"]) popupShown = popupShown || s == "watchAnAdPopup";
    if (!c.cardShows) EXPECT_TRUE(popupShown) << dump["shown"];
  }
}
}  // namespace
