// The window host: the screen in an SDL2 window, keys and mouse from it.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"

namespace host {

// Nothing, with `error` set, when no window can open.
std::unique_ptr<Host> MakeWindowHost(const HostSettings& settings, std::string& error);

}  // namespace host
