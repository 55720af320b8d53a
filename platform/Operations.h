// The registry of public operations by "Class.Operation", used by buttons and the scripted runner.
#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class Operations {
 public:
  using Fn = std::function<void(std::span<const int>)>;
  // An operation called with words, as an advert network's callbacks are (a location, an event
  // text, an amount): each word has been checked against its kind before the call.
  using WordsFn = std::function<void(std::span<const std::string>)>;

  // `arity` is the number of whole-number arguments the operation takes.
  void Register(const std::string& name, int arity, Fn fn);
  // `kinds` has one letter per argument: 'i' a whole number, 'n' a number, 's' a word of text.
  void RegisterWords(const std::string& name, const std::string& kinds, WordsFn fn);
  bool Has(const std::string& name) const { return ops_.count(name) != 0; }
  int Arity(const std::string& name) const;
  // Runs the operation; false with `error` set when it is unknown, has no live instance,
  // gets the wrong number of arguments, or takes words (buttons pass whole numbers only).
  bool Call(const std::string& name, std::span<const int> args, std::string* error = nullptr) const;
  // Runs any operation from words, checking each against its kind first.
  bool CallWords(const std::string& name, std::span<const std::string> words, std::string* error = nullptr) const;
  std::vector<std::string> Names() const;

  static bool ParseWholeNumber(const std::string& s, int& out);
  static bool ParseNumber(const std::string& s, double& out);

 private:
  struct Entry {
    std::string kinds;  // 'i' for each whole number of a numeric operation
    Fn fn;              // set for numeric operations
    WordsFn words;      // set for operations called with words
  };
  std::map<std::string, Entry> ops_;
};
