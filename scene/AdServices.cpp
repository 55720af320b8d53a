// The advert objects of the main scene: the mediation wired to its four adapters, and the
// AdMob component of the menus and the level-unlock video.
#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "scene/HouseAdCards.h"
#include "scene/Scenes.h"
#include "scene/Ui.h"
#include "services/AdmobAds.h"
#include "services/Admob_Controller.h"
#include "services/Ads_Controller.h"
#include "services/Applovin_Controller.h"
#include "services/CB_Controller.h"
#include "services/PlazaAds_Controller.h"

namespace Scenes {
void BuildAdServices(Engine& e) {
  auto* ads = e.Create("Ads_Controller")->AddBehaviour<Ads_Controller>();
  // The AppLovin client sends its events to the object of this name.
  ads->Applovin = e.Create("Applovin_Controller")->AddBehaviour<Applovin_Controller>();
  ads->CB = e.Create("CB_Controller")->AddBehaviour<CB_Controller>();
  ads->PlazaAds = e.Create("PlazaAds_Controller")->AddBehaviour<PlazaAds_Controller>();
  ads->Admob = e.Create("Admob_Controller")->AddBehaviour<Admob_Controller>();
  e.Create("AdmobAds")->AddBehaviour<AdmobAds>();
}

void BuildHouseAdCard(Engine& e) {
  using namespace Ui;
  using namespace Ui::Palette;
  auto* cards = e.Create("HouseAdCards")->AddBehaviour<HouseAdCards>();
  // Over every screen: the dimmed backdrop takes every tap that misses the card.
  SceneObject* root = Node(e, "HouseAdCard", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Dim", root, {0, 0, 0}, Engine::kCanvasWidth * 2, Engine::kCanvasHeight * 2, Dim, "rect", true);
  SceneObject* panel = Panel(e, "Panel", root, {0, 0, 0}, 860, 900, Card);
  cards->title = Label(e, "Title", panel, {0, 330, 0}, "Tip", 72, Ink, true);
  Icon(e, "Bulb", panel, {0, 160, 0}, 160, 160, "bulb", Gold);
  cards->body = Label(e, "Body", panel, {0, -40, 0}, "", 56, Ink, false, 0, 760);
  cards->footer = Label(e, "Footer", panel, {0, -220, 0}, "", 40, InkSoft);
  cards->closeButton = Ui::Button(e, "BtnCloseCard", panel, {0, -340, 0}, 420, 130, "HouseAdCards.BtnCloseCard", std::nullopt, "Close", Teal, 56);
  cards->card = root;
  if (SceneObject* tips = e.FindByName("BtnTipCards")) {
    cards->labelOn = tips->Child(0);
    cards->labelOff = tips->Child(1);
  }
  // The back key is the close button: while the card may not close yet, the key closes nothing
  // beneath it either.
  ObjRef owner(cards->gameObject());
  AddLayer(e, DialogPlace::HouseAdCard, "houseAdCard", root, [owner] {
    if (SceneObject* o = owner.Get())
      if (auto* c = o->GetBehaviour<HouseAdCards>()) c->BtnCloseCard();
  });
  root->SetActive(false);
}
}  // namespace Scenes
