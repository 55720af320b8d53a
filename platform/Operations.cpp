// Registry of named operations.
#include "platform/Operations.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

// Keeps each operation under its name with one kind letter per argument and either a whole-number
// function or a words function. Call takes ready integers and refuses words operations, while
// CallWords checks text against the kinds and can run both sorts. A refused call returns false
// before the operation runs.
void Operations::Register(const std::string& name, int arity, Fn fn) {
  // Arity 3 is stored as "iii", so the length of kinds is the argument count; a negative arity
  // counts as 0. Registering a name again replaces its entry.
  ops_[name] = {std::string(static_cast<size_t>(arity < 0 ? 0 : arity), 'i'), std::move(fn), nullptr};
}

void Operations::RegisterWords(const std::string& name, const std::string& kinds, WordsFn fn) {
  ops_[name] = {kinds, nullptr, std::move(fn)};
}

int Operations::Arity(const std::string& name) const {
  auto it = ops_.find(name);
  // -1 tells an unknown name from an operation without arguments.
  return it == ops_.end() ? -1 : static_cast<int>(it->second.kinds.size());
}

namespace {
std::string CountError(const std::string& name, size_t want, size_t got) {
  return name + " takes " + std::to_string(want) + " argument(s), got " + std::to_string(got);
}
}  // namespace

bool Operations::Call(const std::string& name, std::span<const int> args, std::string* error) const {
  auto it = ops_.find(name);
  if (it == ops_.end()) {
    if (error) *error = "unknown operation " + name;
    return false;
  }
  if (!it->second.fn) {
    if (error) *error = name + " takes text arguments";
    return false;
  }
  if (args.size() != it->second.kinds.size()) {
    if (error) *error = CountError(name, it->second.kinds.size(), args.size());
    return false;
  }
  it->second.fn(args);
  return true;
}

bool Operations::CallWords(const std::string& name, std::span<const std::string> words, std::string* error) const {
  auto it = ops_.find(name);
  if (it == ops_.end()) {
    if (error) *error = "unknown operation " + name;
    return false;
  }
  const std::string& kinds = it->second.kinds;
  if (words.size() != kinds.size()) {
    if (error) *error = CountError(name, kinds.size(), words.size());
    return false;
  }
  std::vector<int> numbers;
  for (size_t i = 0; i < words.size(); ++i) {
    int whole = 0;
    double number = 0;
    if (kinds[i] == 'i' && !ParseWholeNumber(words[i], whole)) {
      if (error) *error = "argument '" + words[i] + "' is not a whole number";
      return false;
    }
    if (kinds[i] == 'n' && !ParseNumber(words[i], number)) {
      if (error) *error = "argument '" + words[i] + "' is not a number";
      return false;
    }
    // Words of kind 'n' or 's' add a 0 here, which goes unused: numbers is passed only to numeric
    // operations, whose kinds are all 'i'.
    numbers.push_back(whole);
  }
  if (it->second.fn)
    it->second.fn(numbers);
  else
    it->second.words(words);
  return true;
}

bool Operations::ParseWholeNumber(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  // Parsing stops at the first character that does not fit, so "12x" fails the p == end test; a
  // leading space or plus sign and an overflowing value are refused too.
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

bool Operations::ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod reports a range error through errno and does not clear an older one. The finite test
  // below also turns away "inf" and "nan".
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

std::vector<std::string> Operations::Names() const {
  std::vector<std::string> v;
  for (auto& [k, _] : ops_) v.push_back(k);
  return v;
}
