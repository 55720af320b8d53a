// Application services: quit, open a link, share. The headless form records the requests.
#pragma once
#include <string>
#include <vector>

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void Quit() { quitRequested = true; }
  // Opens a link in the browser. Never through a shell.
  virtual void OpenURL(const std::string& url);
  virtual void Share(const std::string& subject, const std::string& text) { shared.push_back(subject + "\n" + text); }

  bool quitRequested = false;
  std::vector<std::string> openedUrls;
  std::vector<std::string> shared;
};

// Opens links with xdg-open started directly (argument vector, no shell); only http(s) links.
class DesktopAppServices final : public AppServices {
 public:
  void OpenURL(const std::string& url) override;
};
