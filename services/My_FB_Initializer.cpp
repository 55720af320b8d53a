// The Facebook client's start-up and its two callbacks.
#include "services/My_FB_Initializer.h"

#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/FacebookClient.h"

// Activates the app at once if the Facebook client is already initialized, otherwise starts it and
// leaves the activation to InitCallback.
void My_FB_Initializer::Awake() {
  FacebookClient* fb = engine().AnalyticsClients().Find<FacebookClient>();
  if (!fb) return;
  if (fb->IsInitialized()) {
    fb->ActivateApp();
    return;
  }
  fb->Init([this] { InitCallback(); }, [this](bool shown) { OnHidePlaza(shown); });
}

void My_FB_Initializer::InitCallback() {
  FacebookClient* fb = engine().AnalyticsClients().Find<FacebookClient>();
  // The callback alone does not mean success, so the state is checked again; a missing client is
  // logged as a failure too.
  if (fb && fb->IsInitialized()) fb->ActivateApp();
  else DebugLog::Log("Failed to Initialize the Facebook SDK");
}

void My_FB_Initializer::OnHidePlaza(bool) {}
