// The scripted runner's dump: one line of JSON describing what the game shows and stores.
#pragma once
#include <string>

class Engine;

namespace Dump {
std::string Line(Engine& engine);
}
