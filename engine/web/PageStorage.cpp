// The page's persistent storage: asks the page script (tessaro-page.js) to flush to IndexedDB.
#include "engine/web/PageStorage.h"

#include <emscripten.h>

void PageStorage::RequestFlush() {
  EM_ASM({
    if (Module.tessaroFlush) Module.tessaroFlush();
  });
}

std::string PageStorage::Problem() {
  char text[256] = {};
  EM_ASM(
      {
        var p = Module.tessaroStorageProblem || "";
        stringToUTF8(p, $0, $1);
      },
      text, static_cast<int>(sizeof text));
  return text;
}
