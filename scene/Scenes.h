// The content of the two scenes: the start scene (0) and the main scene (1).
#pragma once

class Engine;

namespace Scenes {
// Registers both scene builders and every public operation ("Class.Operation") with the engine.
void Register(Engine& engine);
void BuildStartScene(Engine& engine);
void BuildMainScene(Engine& engine);
void RegisterOperations(Engine& engine);
// The ad mediation, its four adapters, the menu-advert component and the house cards.
void BuildAdServices(Engine& engine);
// The house network's card, drawn over every screen; built last so that it lies on top.
void BuildHouseAdCard(Engine& engine);
}  // namespace Scenes
