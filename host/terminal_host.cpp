/*
 * Makes no host: callers always get null and a reason in `error`.
 */
#include "host/terminal_host.h"

namespace host {

std::unique_ptr<Host> MakeTerminalHost(const HostSettings&, std::string& error) {
  error = "the terminal display is not built yet";
  return nullptr;
}

}  // namespace host
