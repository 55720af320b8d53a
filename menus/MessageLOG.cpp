// The on-screen diagnostic message log.
#include "menus/MessageLOG.h"

#include "platform/DebugLog.h"

MessageLOG::~MessageLOG() {
  if (_instance == this) _instance = nullptr;
}

void MessageLOG::Awake() { _instance = this; }

void MessageLOG::AddLog(const std::string& str) {
  if (_txtMessageLog && _txtMessageLog->text) {
    std::string& t = _txtMessageLog->text->text;
    t += "\n";
    t += str;
    // The log is diagnostic; keep its text from growing without bound over a long session.
    constexpr size_t kMaxChars = 16384;
    if (t.size() > kMaxChars) t.erase(0, t.size() - kMaxChars);
  }
  pending_ += str;
  pending_ += '\n';
  // Only the scripted runner's dump takes these lines; a windowed session keeps the latest.
  constexpr size_t kMaxPending = 65536;
  if (pending_.size() > kMaxPending) pending_.erase(0, pending_.find('\n', pending_.size() - kMaxPending) + 1);
  DebugLog::Log(str);
}

void MessageLOG::ResetLog() {
  if (_txtMessageLog && _txtMessageLog->text) _txtMessageLog->text->text.clear();
}

std::string MessageLOG::TakeNewLines() {
  std::string out;
  out.swap(pending_);
  return out;
}
