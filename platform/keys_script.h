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

// One input event written as a script item ("a", "\n" for Enter, "{F1}", "{MOUSE 10 20}",
// "{LDOWN}", "{{}"), so that recorded input reads back as the same events. Scan events,
// which a script cannot give, are "".
std::string ScriptTextOf(const host::InputEvent& event);

// A pause of `seconds`, as a script item.
std::string WaitText(double seconds);

}  // namespace platform
