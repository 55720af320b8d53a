// The advert objects of the main scene: the mediation wired to its four adapters, and the
// AdMob component of the menus and the level-unlock video.
#include "platform/Engine.h"
#include "scene/Scenes.h"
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
}  // namespace Scenes
