// Application services; the desktop form starts xdg-open without a shell and shares through
// the clipboard.
#include "platform/AppServices.h"

#include "platform/ChildProcess.h"
#include "platform/DebugLog.h"

void AppServices::OpenURL(const std::string& url) { openedUrls.push_back(url); }

void DesktopAppServices::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  // Only web links; anything else could name a local program or file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    DebugLog::Log("OpenURL refused (not an http(s) link): " + url);
    return;
  }
  if (!ChildProcess::Spawn({"xdg-open", url})) DebugLog::Log("OpenURL: could not start xdg-open for " + url);
}

void DesktopAppServices::Share(const std::string& subject, const std::string& text) {
  shared.push_back(subject + "\n" + text);
  if (!copyToClipboard || !copyToClipboard(text)) DebugLog::Log("Share: the clipboard could not be set");
}
