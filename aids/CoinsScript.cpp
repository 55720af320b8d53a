// Coin shower: coins burst out, rise, fall faster each frame and spin.
#include "aids/CoinsScript.h"

#include "menus/SoundsManager.h"
#include "platform/Engine.h"

// Enabling scatters the coins afresh and draws random speeds for them into movements. Update then
// moves and turns them by the frame time and pulls them down, until the timer has passed 3 seconds
// and the object switches itself off.
void CoinsScript::OnEnable() {
  movements.clear();
  timer = 0;
  auto& rnd = engine().Random();
  for (SceneObject* c : coins) {
    if (!c) continue;
    float x = rnd.Range(-300.0f, 300.0f);
    float y = rnd.Range(-500.0f, 100.0f);
    c->localPosition = {x, y, 0};
    float a = rnd.Range(-300.0f, 300.0f);
    // A draw of -1000 rises at first by 1000 * 1.5 = 1500 units a second and turns to falling
    // after 50 updates of +20.
    float b = rnd.Range(-1500.0f, -200.0f);
    float z = rnd.Range(-300.0f, 300.0f);
    movements.push_back({a, b, z});
  }
  if (SoundsManager::self) SoundsManager::self->PlayCoinsSound();
}

void CoinsScript::Update() {
  float dt = engine().DeltaTime();
  if (timer > 3) {
    gameObject()->SetActive(false);
    int n = gameObject()->ChildCount();
    if (SceneObject* caption = n > 0 ? gameObject()->Child(n - 1) : nullptr; caption && caption->text)
      caption->text->text = "";
  }
  timer += dt;
  for (size_t i = 0; i < coins.size() && i < movements.size(); ++i) {
    SceneObject* c = coins[i];
    if (!c) continue;
    Vec3& m = movements[i];
    c->localPosition += Vec3{m.x, -m.y, 0} * (dt * 1.5f);
    c->localRotation += m.z * dt * 3;
    // Added once per frame, not scaled by the frame time.
    m.y += 20;
  }
}
