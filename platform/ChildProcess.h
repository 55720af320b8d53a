// Starting helper programs: an argument vector, never a shell, and every child reaped.
#pragma once
#include <string>
#include <vector>

namespace ChildProcess {
// Starts `argv[0]` (looked up in PATH) and reaps it from a background thread when it exits, so
// no zombie is left behind; false when it could not be started.
bool Spawn(const std::vector<std::string>& argv);
// Looks `name` up in PATH: true when an executable of that name is there.
bool OnPath(const std::string& name);
}  // namespace ChildProcess
