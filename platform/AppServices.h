// Application services: quit, open a link, share. The headless form records the requests.
#pragma once
#include <functional>
#include <string>
#include <vector>

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void Quit() { quitRequested = true; }
  // Opens a link in the browser. Never through a shell.
  virtual void OpenURL(const std::string& url);
  virtual void Share(const std::string& subject, const std::string& text) { Remember(shared, subject + "\n" + text); }
  // Whether the game itself offers a fullscreen button (a browser's page; a desktop window has
  // F11), and the switch the button makes.
  virtual bool FullscreenButton() const { return false; }
  virtual void ToggleFullscreen() { ++fullscreenToggles; }
  // Whether the back key on the main menu asks before it quits. A page's back gesture is the
  // browser's own way out, which the player chose, so there it leaves without a question.
  virtual bool AsksBeforeQuit() const { return true; }

  // The requests are kept for tests and dumps, the latest kKeptRequests of each kind: a player
  // pressing a link all evening must not grow the process.
  static constexpr size_t kKeptRequests = 16;
  bool quitRequested = false;
  int fullscreenToggles = 0;
  std::vector<std::string> openedUrls;
  std::vector<std::string> shared;

 protected:
  static void Remember(std::vector<std::string>& list, std::string entry);
};

// Opens links with xdg-open started directly (argument vector, no shell; the child is reaped);
// only http(s) links. A desktop has no share sheet: sharing puts the text on the clipboard.
class DesktopAppServices final : public AppServices {
 public:
  void OpenURL(const std::string& url) override;
  void Share(const std::string& subject, const std::string& text) override;
  // Set by the window backend; false when the clipboard could not be set.
  std::function<bool(const std::string&)> copyToClipboard;
};
