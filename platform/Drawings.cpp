// The name tables behind Drawings.
#include "platform/Drawings.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Keeps pictures and particle looks in two separate name tables, filled by the Register functions
// and read by the Find functions. Each table is a function-local static built on first use, so
// registering during static initialisation works. Found pointers refer into the tables, so
// registering a name again changes what they point at.
std::unordered_map<std::string, Drawing>& Pictures() {
  static std::unordered_map<std::string, Drawing> table;
  return table;
}
std::unordered_map<std::string, ParticleLook>& Particles() {
  static std::unordered_map<std::string, ParticleLook> table;
  return table;
}
}  // namespace

void Drawings::Register(const std::string& name, Drawing drawing) { Pictures()[name] = std::move(drawing); }

const Drawing* Drawings::Find(const std::string& name) {
  auto it = Pictures().find(name);
  // An entry with an empty draw counts as missing here, though Names still lists it.
  return it == Pictures().end() || !it->second.draw ? nullptr : &it->second;
}

std::vector<std::string> Drawings::Names() {
  std::vector<std::string> names;
  for (const auto& [name, d] : Pictures()) names.push_back(name);
  // Hash order is unspecified; sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void Drawings::RegisterParticle(const std::string& kind, ParticleLook look) { Particles()[kind] = std::move(look); }

const ParticleLook* Drawings::FindParticle(const std::string& kind) {
  auto it = Particles().find(kind);
  return it == Particles().end() || !it->second.draw ? nullptr : &it->second;
}
