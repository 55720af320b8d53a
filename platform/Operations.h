// The registry of public operations by "Class.Operation", used by buttons and the scripted runner.
#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>

class Operations {
 public:
  using Fn = std::function<void(std::span<const int>)>;
  // `arity` is the number of whole-number arguments the operation takes.
  void Register(const std::string& name, int arity, Fn fn);
  bool Has(const std::string& name) const { return ops_.count(name) != 0; }
  int Arity(const std::string& name) const;
  // Runs the operation; false with `error` set when it is unknown, has no live instance
  // or gets the wrong number of arguments.
  bool Call(const std::string& name, std::span<const int> args, std::string* error = nullptr) const;
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    int arity;
    Fn fn;
  };
  std::map<std::string, Entry> ops_;
};
