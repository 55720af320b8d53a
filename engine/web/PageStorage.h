// The page's persistent storage: the data folder lives in IndexedDB, copied back by request.
#pragma once

class PageStorage {
 public:
  // Asks the page to copy the data folder to IndexedDB. Requests that arrive while a copy is
  // under way are folded into one more copy after it, so the last change always lands.
  static void RequestFlush();
};
