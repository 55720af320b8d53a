// Deletes every stored preference on creation.
#include "menus/Menuitems_Utility.h"

#include "platform/DebugLog.h"
#include "platform/Engine.h"

void Menuitems_Utility::Awake() {
  engine().Prefs().DeleteAll();
  DebugLog::Log("Deleting All Prefs...");
}
