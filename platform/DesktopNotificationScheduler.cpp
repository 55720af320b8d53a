// Pending reminders in a JSON file, handed to `systemd-run --user` as transient timers.
#include "platform/DesktopNotificationScheduler.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/ChildProcess.h"
#include "platform/DataFolder.h"
#include "platform/DebugLog.h"

namespace {
// The desktop's stock icon names for the scheduler's icons.
std::string DesktopIcon(const std::string& icon) {
  if (icon == "clock") return "alarm-symbolic";
  if (icon == "heart") return "emblem-favorite";
  // Unknown and empty icon names end up here.
  return "dialog-information";
}
}  // namespace

DesktopNotificationScheduler::DesktopNotificationScheduler(std::string path, std::function<int64_t()> unixSeconds, bool handOff)
    : path_(std::move(path)), now_(std::move(unixSeconds)), handOff_(handOff) {
  // Runs last, since it needs both the path and the clock.
  Load();
}

void DesktopNotificationScheduler::Load() {
  std::string text;
  if (!DataFolder::FileExists(path_) || !DataFolder::ReadAll(path_, text)) return;
  // With exceptions off, broken JSON gives a discarded value, which is no array and so takes the
  // same way out as a wrong shape.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) {
    DebugLog::Log("Reminders: " + path_ + " is not a list of reminders; starting with none");
    return;
  }
  int64_t now = now_();
  for (auto& r : j) {
    if (!r.is_object()) continue;
    // A missing due time reads as 0 and so counts as already past.
    int64_t due = r.value("due", int64_t{0});
    // One that has fired is no longer pending.
    if (due <= now) continue;
    ScheduledNotification n;
    n.delaySeconds = r.value("delay", 0.0f);
    n.title = r.value("title", std::string());
    n.message = r.value("message", std::string());
    n.smallIcon = r.value("icon", std::string());
    n.appIconAsLarge = r.value("appIcon", true);
    auto c = r.value("color", std::vector<float>{});
    if (c.size() == 4) n.smallIconColor = {c[0], c[1], c[2], c[3]};
    // Both lists must grow together, since entry i holds the due time and unit of notification i.
    pending_.push_back(std::move(n));
    entries_.push_back({due, r.value("unit", std::string())});
  }
}

void DesktopNotificationScheduler::Save() const {
  nlohmann::json arr = nlohmann::json::array();
  for (size_t i = 0; i < pending_.size(); ++i) {
    const auto& n = pending_[i];
    arr.push_back({{"due", entries_[i].due},
                   {"delay", n.delaySeconds},
                   {"title", n.title},
                   {"message", n.message},
                   {"icon", n.smallIcon},
                   {"color", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
                   {"appIcon", n.appIconAsLarge},
                   {"unit", entries_[i].unit}});
  }
  // Invalid UTF-8 in a title or message is replaced, where the default handler would throw.
  if (!DataFolder::ReplaceAtomically(path_, arr.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
    DebugLog::Log("Reminders: could not write " + path_);
}

bool DesktopNotificationScheduler::ManagerReachable() {
  // The first answer is kept for the life of the object, so the checks run and a failure is logged
  // at most once.
  if (checked_) return reachable_;
  checked_ = true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  reachable_ = runtime && *runtime && DataFolder::FileExists(std::string(runtime) + "/systemd/private") &&
               ChildProcess::OnPath("systemd-run") && ChildProcess::OnPath("systemctl") && ChildProcess::OnPath("notify-send");
  if (!reachable_)
    DebugLog::Log("Reminders: no user service manager is reachable; reminders are only recorded in " + path_);
  return reachable_;
}

std::vector<std::string> DesktopNotificationScheduler::TimerCommand(const std::string& unit, int64_t delaySeconds,
                                                                    const ScheduledNotification& n) {
  // Each element reaches the program as one argument, so titles and messages need no quoting. The
  // "--" ends the options of notify-send, so a title that begins with a dash is still shown as
  // text. The accuracy of one second replaces the manager's much looser default, which could show
  // the reminder late.
  return {"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit, "--on-active=" + std::to_string(delaySeconds) + "s",
          "--timer-property=AccuracySec=1s", "notify-send", "--app-name=Tessaro", "--icon=" + DesktopIcon(n.smallIcon),
          "--", n.title, n.message};
}

// Stopping the timer before it fires keeps its service, and so the notification, from running.
std::vector<std::string> DesktopNotificationScheduler::StopCommand(const std::string& unit) {
  return {"systemctl", "--user", "stop", unit + ".timer"};
}

void DesktopNotificationScheduler::Schedule(const ScheduledNotification& n) {
  int64_t now = now_();
  // Rounds up to whole seconds, at least one: 2.2 becomes 3, and 0 or a negative delay becomes 1.
  int64_t delay = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(n.delaySeconds)));
  Entry e{now + delay, ""};
  if (handOff_ && ManagerReachable()) {
    // Unique per reminder, and recognisable as the game's in the user's timer list.
    std::string unit = "tessaro-reminder-" + std::to_string(now) + "-" + std::to_string(pending_.size());
    // The unit is kept only when the helper program started; an empty one tells CancelAll that
    // there is no timer to stop.
    if (ChildProcess::Spawn(TimerCommand(unit, delay, n))) e.unit = unit;
    else DebugLog::Log("Reminders: could not start systemd-run");
  }
  pending_.push_back(n);
  entries_.push_back(e);
  Save();
}

void DesktopNotificationScheduler::CancelAll() {
  // The unit names are needed here, so the lists are cleared only afterwards; saving the empty
  // list keeps the next Load from bringing the reminders back.
  for (const Entry& e : entries_)
    if (!e.unit.empty() && handOff_ && ManagerReachable()) ChildProcess::Spawn(StopCommand(e.unit));
  pending_.clear();
  entries_.clear();
  Save();
}
