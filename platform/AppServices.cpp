// Application services; the desktop form starts xdg-open without a shell and shares through
// the clipboard.
#include "platform/AppServices.h"

#include <utility>

#include "platform/ChildProcess.h"
#include "platform/DebugLog.h"

void AppServices::Remember(std::vector<std::string>& list, std::string entry) {
  if (list.size() >= kKeptRequests) list.erase(list.begin(), list.end() - (kKeptRequests - 1));
  list.push_back(std::move(entry));
}

void AppServices::OpenURL(const std::string& url) { Remember(openedUrls, url); }

void DesktopAppServices::OpenURL(const std::string& url) {
  Remember(openedUrls, url);
  // Only web links; anything else could name a local program or file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    DebugLog::Log("OpenURL refused (not an http(s) link): " + url);
    return;
  }
  if (!ChildProcess::Spawn({"xdg-open", url})) DebugLog::Log("OpenURL: could not start xdg-open for " + url);
}

void DesktopAppServices::Share(const std::string& subject, const std::string& text) {
  Remember(shared, subject + "\n" + text);
  if (!copyToClipboard || !copyToClipboard(text)) DebugLog::Log("Share: the clipboard could not be set");
}
