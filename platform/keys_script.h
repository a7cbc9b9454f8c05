// Keys scripts: input given as a file. A character stands for itself, a line end
// is Enter, and `{NAME}` is a key or an action (mouse, a wait, a dump).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace platform {

struct ScriptItem {
  enum class Kind { Input, Wait, ScreenDump, VgaDump, Shot };
  Kind kind = Kind::Input;
  host::InputEvent event;  // Input
  double seconds = 0;      // Wait
  std::string path;        // dumps
};

// Parses a whole script (UTF-8). On a malformed `{...}` item, returns false and
// sets `error` to a one-line description naming it.
bool ParseKeysScript(std::string_view text, std::vector<ScriptItem>& items, std::string& error);

}  // namespace platform
