// The page's persistent storage: the data folder lives in IndexedDB, copied back by request.
#pragma once
#include <string>

class PageStorage {
 public:
  // Asks the page to copy the data folder to IndexedDB. Requests that arrive while a copy is
  // under way are folded into one more copy after it, so the last change always lands.
  static void RequestFlush();
  // Why the page's storage takes nothing (it could not be opened, read or written), in words
  // for the player; empty while it works.
  static std::string Problem();
};
