// The name table behind SoundRecipes.
#include "platform/SoundRecipes.h"

namespace {
// Keeps the recipes in one function-local vector, built on first use, so registering from another
// file's static initialiser works.
std::vector<SoundRecipe>& Table() {
  static std::vector<SoundRecipe> table;
  return table;
}
}  // namespace

void SoundRecipes::Register(SoundRecipe recipe) {
  for (SoundRecipe& r : Table())
    if (r.name == recipe.name) {
      r = std::move(recipe);
      return;
    }
  // Growing the vector can move its elements, so a pointer from Find must not be kept across this.
  Table().push_back(std::move(recipe));
}

const SoundRecipe* SoundRecipes::Find(const std::string& name) {
  for (const SoundRecipe& r : Table())
    if (r.name == name) return &r;
  return nullptr;
}

const std::vector<SoundRecipe>& SoundRecipes::All() { return Table(); }
