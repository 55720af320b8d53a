// Application services in a browser: links in a new tab, the share sheet or the clipboard.
#pragma once
#include "platform/AppServices.h"

class WebAppServices final : public AppServices {
 public:
  // Only http(s) links, each in a new tab without a way back to this page.
  void OpenURL(const std::string& url) override;
  // The browser's share sheet where it has one, else the message copied to the clipboard.
  void Share(const std::string& subject, const std::string& text) override;
  // A page cannot close its own tab: quitting saves, says so, and the game goes on.
  void Quit() override;
  // The Fullscreen API on the whole page, where the browser has it; the canvas follows the
  // page's new size in device pixels.
  bool FullscreenButton() const override;
  void ToggleFullscreen() override;
  bool AsksBeforeQuit() const override { return false; }
};
