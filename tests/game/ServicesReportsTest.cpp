// Analytics order, the reminder toggles, the share text and the local stores behind them.
#include <filesystem>

#include "FlowFixture.h"
#include "platform/DesktopNotificationScheduler.h"
#include "services/NotificationController.h"

namespace {

using flow::World;

// One call makes two events, in a fixed order. The number is the same in both, but GameAnalytics
// carries it under "value" or "score" and Facebook under "valueToSum".
TEST(ServicesReports, EachReportGoesToGameAnalyticsFirstThenFacebookWithTheSameValue) {
  struct Case {
    const char* name;
    std::function<void(MyGameAnalytics&)> report;
    AnalyticsEvent first, second;
  };
  // A round start has no number, so both of its events expect an empty value instead of "0".
  const Case cases[] = {
      {"level", [](MyGameAnalytics& a) { a.Event_Level(12); },
       {"gameanalytics", "Event_Level_Num", {{"value", "12"}}, "12"}, {"facebook", "Event_Level_Num", {{"valueToSum", "12"}}, "12"}},
      {"round start", [](MyGameAnalytics& a) { a.StartGameRound(); },
       {"gameanalytics", "progression", {{"status", "start"}, {"progression", "game"}}, ""}, {"facebook", "Level Start", {}, ""}},
      {"round end", [](MyGameAnalytics& a) { a.EndGameRound(250); },
       {"gameanalytics", "progression", {{"status", "complete"}, {"progression", "game"}, {"score", "250"}}, "250"},
       {"facebook", "Level End Score", {{"valueToSum", "250"}}, "250"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(flow::PastTutorial(3, 0));
    // Empties the list of events sent while the scene started, so that the two counted below
    // belong to the report alone.
    w.E().AnalyticsOut().TakeNew();
    c.report(*w.analytics);
    auto got = w.E().AnalyticsOut().TakeNew();
    // This has to stop the test, because the loop below indexes got[0] and got[1].
    ASSERT_EQ(got.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const AnalyticsEvent& want = i == 0 ? c.first : c.second;
      EXPECT_EQ(got[i].service, want.service);
      EXPECT_EQ(got[i].name, want.name);
      EXPECT_EQ(got[i].params, want.params);
      EXPECT_EQ(got[i].value, want.value);
    }
  }
}

TEST(ServicesReports, ASolvedLevelSendsNoRoundEnd) {
  LogCapture log;
  World w(flow::PastTutorial(9, 0));
  w.E().AnalyticsOut().TakeNew();
  // Sets up a board on which one tap on the returned tile completes the level.
  TileScript* t = w.OneFromSolved();
  w.gc->lastLevel = 3;
  w.Tap(t);
  w.Step(150);
  // Reaching the completed screen proves that the level was really solved; without this the loop
  // below could pass because nothing had happened.
  ASSERT_EQ(w.menu->selectedMenu, MenuState::LEVEL_COMPLETE);
  for (const AnalyticsEvent& e : w.E().AnalyticsOut().TakeNew()) {
    EXPECT_NE(e.name, "Level End Score");
    // params[0] is the status of a progression event. The name is tested first, so an event
    // without parameters, such as Facebook's "Level Start", is never indexed.
    EXPECT_FALSE(e.name == "progression" && e.params[0].second == "complete");
  }
}

// Sends a tenth more than the bound, numbered from 0, so the numbers left show which events were
// dropped. With a bound of 1000, for example, 1100 sends would leave 100 to 1099 in the file.
TEST(ServicesReports, LocalAnalyticsLogKeepsTheNewestEvents) {
  TempDir dir;
  std::string path = (std::filesystem::path(dir.Path()) / "analytics-events.jsonl").string();
  Analytics a;
  // The clock is fixed so that the first line of the file can be compared in full, time included.
  a.AttachLog(path, [] { return 1700000000LL; });
  const int total = static_cast<int>(Analytics::kMaxEvents + Analytics::kMaxEvents / 10);
  for (int i = 0; i < total; ++i) a.Send({"gameanalytics", "e", {}, std::to_string(i)});
  std::string text = ReadBytes(path);
  size_t lines = std::count(text.begin(), text.end(), '\n');
  EXPECT_EQ(lines, Analytics::kMaxEvents);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            R"({"time":1700000000,"service":"gameanalytics","name":"e","value":")" + std::to_string(total - Analytics::kMaxEvents) + "\"}");
  // In memory, only the newest kKeptEvents of them.
  ASSERT_EQ(a.events.size(), Analytics::kKeptEvents);
  EXPECT_EQ(a.events.front().value, std::to_string(total - Analytics::kKeptEvents));
  EXPECT_EQ(a.events.back().value, std::to_string(total - 1));
  // TakeNew can hand over only what is still in memory, so events pushed out before anyone took
  // them are missing here although the file may have them.
  EXPECT_EQ(a.TakeNew().size(), Analytics::kKeptEvents);
  EXPECT_TRUE(a.TakeNew().empty());
  // A later run appends to what is there and still keeps the bound.
  Analytics b;
  b.AttachLog(path, [] { return 1700000001LL; });
  b.Send({"facebook", "Level Start", {}, ""});
  text = ReadBytes(path);
  // One line over the bound is expected: the file is not cut at each send. It may grow past
  // kMaxEvents for a while, and the tenth more sent above was enough to bring it back.
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), Analytics::kMaxEvents + 1);
}

// Each press flips the stored choice, where 0 is on and 1 is off. Switching off cancels the
// pending reminder and switching on schedules one, so an odd number of presses ends with none and
// an even number with one, never two.
TEST(ServicesReports, NotificationToggleSchedulesOneSixHourReminderAndCancelsIt) {
  struct Case {
    const char* name;
    int presses;
    size_t pending;
    int stored;
  };
  // The stored choice starts on (0), so the start-up re-applies it: one reminder pending.
  const Case cases[] = {{"untouched", 0, 1, 0}, {"off", 1, 0, 1}, {"off and on", 2, 1, 0}, {"off, on, off", 3, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(flow::PastTutorial(3, 0));
    for (int i = 0; i < c.presses; ++i) w.gc->NotificationBtn();
    const auto& pending = w.E().Notifications().Pending();
    ASSERT_EQ(pending.size(), c.pending);
    EXPECT_EQ(w.Prefs().GetInt("Notification_Key"), c.stored);
    for (const auto& n : pending) {
      // Six hours: 6 * 3600 = 21600 seconds.
      EXPECT_EQ(n.delaySeconds, 21600);
      EXPECT_EQ(n.title, "Tessaro");
    }
  }
  LogCapture log;
  World w(flow::PastTutorial(3, 0));
  NotificationController* nc = NotificationController::_instance;
  nc->SendSixHourNotification();  // on already: nothing more
  nc->SendGiftNotification(0);
  // A gift reminder with a delay of 0 is turned down: the flag stays false and the count below is
  // still 1.
  EXPECT_FALSE(nc->isGiftNotificationCalled);
  EXPECT_EQ(w.E().Notifications().Pending().size(), 1u);
  nc->CreateNotifications(600);
  const auto& p = w.E().Notifications().Pending();
  // The six-hour reminder at index 0 plus the two that CreateNotifications adds behind it, the
  // first of them with the delay it was given.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].title, "Tessaro");
  EXPECT_EQ(p[1].delaySeconds, 600);
  EXPECT_EQ(p[2].title, "Tessaro");
  EXPECT_EQ(p[2].message, "Hope you\u2019re well rested\u201d - \u201cTime to test your reflexes in Tessaro");
}

TEST(ServicesReports, DesktopRemindersOutliveTheRunUntilCancelledOrDue) {
  TempDir dir;
  std::string path = (std::filesystem::path(dir.Path()) / "pending-reminders.json").string();
  int64_t now = 1700000000;
  // The clock reads now by reference, so moving now on moves the time for every scheduler made
  // below.
  auto clock = [&now] { return now; };
  {
    // The inner block ends this scheduler's life, so the next one can know the reminders only from
    // the file at the same path.
    DesktopNotificationScheduler s(path, clock, false);
    s.Schedule({21600, "Tessaro", "six hours", {0, 0.6f, 1, 1}, "bell", true});
    s.Schedule({60, "Tessaro", "a minute", {0, 0.6f, 1, 1}, "clock", true});
  }
  now += 120;  // the one-minute reminder has fired
  DesktopNotificationScheduler again(path, clock, false);
  // After 120 s the 60 s reminder is past due and is dropped on reading, while the one due at
  // 21600 s stays.
  ASSERT_EQ(again.Pending().size(), 1u);
  EXPECT_EQ(again.Pending()[0].message, "six hours");
  again.CancelAll();
  DesktopNotificationScheduler third(path, clock, false);
  // A third scheduler reads the file again, which shows that CancelAll cleared the stored list too
  // and not just the one in memory.
  EXPECT_TRUE(third.Pending().empty());
  // The hand-off is an argument vector: a title with shell characters stays one argument.
  auto cmd = DesktopNotificationScheduler::TimerCommand("u", 60, {60, "a; rm -rf ~", "$(x)", {}, "bell", true});
  EXPECT_EQ(cmd[0], "systemd-run");
  EXPECT_EQ(cmd[cmd.size() - 2], "a; rm -rf ~");
  EXPECT_EQ(cmd.back(), "$(x)");
  // The "--" ends the options, so a title that begins with a dash is still taken as text. The
  // title and the message must stay the last two arguments, in that order.
  EXPECT_EQ(cmd[cmd.size() - 3], "--");
}

TEST(ServicesReports, ShareCarriesTheStoredBalanceAndSaysItWasCopied) {
  LogCapture log;
  World w(flow::PastTutorial(3, 250));
  w.gc->ShareBtn();
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(w.E().App().shared.empty());
  EXPECT_EQ(w.E().App().shared.back(), "Tessaro\nOMG, My coins are 250 in Tessaro! " + GameController::GAME_LINK_ANDROID);
  w.Step(2);
  EXPECT_TRUE(w.messageBox->ActiveSelf());
  EXPECT_EQ(w.Text(w.menu->txtMessage), "Copied to the clipboard");
}

// The trace notes each load's network, result and time, so two runs are equal only if the random
// fills and the delays both repeat.
TEST(ServicesReports, HouseNetworkRepeatsUnderASeed) {
  auto run = [](uint32_t seed) {
    // The network's clock is this variable, so the run does not depend on real time.
    int64_t now = 0;
    HouseAdNetwork h(seed, HouseAdNetwork::Fill::Random);
    h.BindClock([&now] { return now; });
    std::string trace;
    for (int round = 0; round < 30; ++round) {
      for (const char* net : {"Applovin", "CB", "Plaza", "Admob"})
        h.Load(net, HouseAdNetwork::Kind::Rewarded, [&trace, net, &now](bool filled, const std::string&) {
          trace += std::string(net) + (filled ? "+" : "-") + std::to_string(now / 100000) + " ";
        });
      // Moves time on far enough for loads to finish; Advance then lets the network act on the new
      // time. A callback that runs at 2500000 notes 25.
      now += 2500000;
      h.Advance();
      for (const char* net : {"Applovin", "CB", "Plaza", "Admob"})
        if (h.Show(net, HouseAdNetwork::Kind::Rewarded, nullptr, nullptr)) h.EndCard(HouseAdNetwork::End::Finished);
    }
    return trace;
  };
  // The traces cover 30 rounds of 4 networks, so 120 loads. At an 80 % fill about 24 of them miss,
  // which makes both signs appear and two seeds differ.
  std::string a = run(5), b = run(5), c = run(6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a.find('+'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos) << "an 80 % fill misses now and then";
}

}  // namespace
