// The on-screen diagnostic message log; every line also goes to the debug log.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"

class MessageLOG : public Behaviour {
 public:
  ~MessageLOG() override;
  SceneObject* _txtMessageLog = nullptr;
  static inline MessageLOG* _instance = nullptr;
  std::string _str;

  void Awake() override;
  // Appends a line feed and `str` to the log text, and writes `str` to the debug log.
  void AddLog(const std::string& str);
  void ResetLog();

  // Lines added since the last call (the scripted runner's dump reads them).
  std::string TakeNewLines();

  // Logging does nothing when no instance exists.
  static void Log(const std::string& str) {
    if (_instance) _instance->AddLog(str);
  }

 private:
  std::string pending_;
};
