// The terminal host: the screen in a terminal through ncursesw, keys and mouse from it.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace host {

// Nothing, with `error` set, when the terminal cannot be used.
std::unique_ptr<Host> MakeTerminalHost(const HostSettings& settings, std::string& error);

}  // namespace host
