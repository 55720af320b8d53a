// Application services; the desktop form starts xdg-open without a shell.
#include "platform/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/DebugLog.h"

extern char** environ;

void AppServices::OpenURL(const std::string& url) { openedUrls.push_back(url); }

void DesktopAppServices::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  // Only web links; anything else could name a local program or file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    DebugLog::Log("OpenURL refused (not an http(s) link): " + url);
    return;
  }
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    DebugLog::Log("OpenURL: could not start xdg-open for " + url);
    return;
  }
  // Reap in the background is not needed: xdg-open exits quickly; wait without blocking later.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
}
