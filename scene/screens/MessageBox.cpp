// The message box: one line of text and an OK button.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildMessageBox(Engine& e, const MainSceneParts& parts) {
  MenuController* menu = parts.menu;
  SceneObject* msgBox = Panel(e, "MessageBox", nullptr, {0, 0, 0}, 860, 480, Card);
  // Tall enough for three lines at their own size: a text shrinks to fit its box.
  menu->txtMessage = Label(e, "txtMessage", msgBox, {0, 60, 0}, "", 54, Ink, true, 0, 780);
  menu->txtMessage->rect->height = 240;
  Ui::Button(e, "BtnClose", msgBox, {0, -150, 0}, 300, 110, "MenuController.CloseMessage", std::nullopt, "OK", Teal, 50);
  msgBox->SetActive(false);
  e.NameText("txtMessage", menu->txtMessage);
  AddLayer(e, DialogPlace::MessageBox, "messageBox", msgBox);
  return msgBox;
}

}  // namespace Scenes
