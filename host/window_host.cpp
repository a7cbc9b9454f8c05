/*
 * Opens no window: the one call here sets `error` and returns null.
 */
#include "host/window_host.h"

namespace host {

std::unique_ptr<Host> MakeWindowHost(const HostSettings&, std::string& error) {
  error = "the window display is not built yet";
  return nullptr;
}

}  // namespace host
