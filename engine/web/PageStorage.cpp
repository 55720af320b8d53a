// The page's persistent storage: asks the page script (tessaro-page.js) to flush to IndexedDB.
#include "engine/web/PageStorage.h"

#include <emscripten.h>

void PageStorage::RequestFlush() {
  EM_ASM({
    if (Module.tessaroFlush) Module.tessaroFlush();
  });
}
