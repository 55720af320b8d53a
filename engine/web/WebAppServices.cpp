// Application services in a browser, through the page script's helpers (tessaro-page.js).
#include "engine/web/WebAppServices.h"

#include <emscripten.h>

#include "platform/DebugLog.h"

void WebAppServices::OpenURL(const std::string& url) {
  Remember(openedUrls, url);
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    DebugLog::Log("OpenURL refused (not an http(s) link): " + url);
    return;
  }
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void WebAppServices::Share(const std::string& subject, const std::string& text) {
  AppServices::Share(subject, text);
  EM_ASM({ if (Module.tessaroShare) Module.tessaroShare(UTF8ToString($0), UTF8ToString($1)); }, subject.c_str(),
         text.c_str());
}

bool WebAppServices::FullscreenButton() const {
  return EM_ASM_INT({ return Module.tessaroCanFullscreen && Module.tessaroCanFullscreen() ? 1 : 0; }) != 0;
}

void WebAppServices::ToggleFullscreen() {
  AppServices::ToggleFullscreen();
  EM_ASM({ if (Module.tessaroToggleFullscreen) Module.tessaroToggleFullscreen(); });
}

void WebAppServices::Quit() {
  // Not recorded as a quit: the game would stop stepping while its page stays open.
  EM_ASM({ if (Module.tessaroQuit) Module.tessaroQuit(); });
}
