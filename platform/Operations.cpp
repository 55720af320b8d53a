// Registry of named operations.
#include "platform/Operations.h"

#include <vector>

void Operations::Register(const std::string& name, int arity, Fn fn) { ops_[name] = {arity, std::move(fn)}; }

int Operations::Arity(const std::string& name) const {
  auto it = ops_.find(name);
  return it == ops_.end() ? -1 : it->second.arity;
}

bool Operations::Call(const std::string& name, std::span<const int> args, std::string* error) const {
  auto it = ops_.find(name);
  if (it == ops_.end()) {
    if (error) *error = "unknown operation " + name;
    return false;
  }
  if (static_cast<int>(args.size()) != it->second.arity) {
    if (error)
      *error = name + " takes " + std::to_string(it->second.arity) + " argument(s), got " + std::to_string(args.size());
    return false;
  }
  it->second.fn(args);
  return true;
}

std::vector<std::string> Operations::Names() const {
  std::vector<std::string> v;
  for (auto& [k, _] : ops_) v.push_back(k);
  return v;
}
