// Reset of all progress, behind a confirmation.
#include "menus/ResetProgress.h"

#include "menus/Menuitems_Utility.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

void ResetProgress::BtnResetProgress() {
  if (confirmDialog) confirmDialog->SetActive(true);
  if (SoundsManager::self) SoundsManager::self->PlayButtonSound();
}

void ResetProgress::BtnCancelReset() {
  if (confirmDialog) confirmDialog->SetActive(false);
}

void ResetProgress::BtnConfirmReset() {
  if (confirmDialog) confirmDialog->SetActive(false);
  // The utility wipes the store as it is created; the main scene then starts afresh.
  Engine& e = engine();
  e.Instantiate(
      [](Engine& en, Vec3) {
        SceneObject* o = en.Create("Menuitems_Utility");
        o->AddBehaviour<Menuitems_Utility>();
        return o;
      },
      {});
  e.LoadScene(1);
}
