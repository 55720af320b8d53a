// The runner's commands on the house ad network: how a network answers from now on, and how the
// advert card on screen ends.
#pragma once
#include <string>

class Engine;

namespace AdvertCommands {
// `ads NETWORK ready|empty|fail`.
bool SetFill(Engine& engine, const std::string& network, const std::string& fill, std::string& error);
// `advert finish|skip|close`; false when no card is on screen or it cannot end so.
bool EndCard(Engine& engine, const std::string& how, std::string& error);
}  // namespace AdvertCommands
