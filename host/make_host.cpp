#include <memory>

#include "host/headless_host.h"
#include "host/host.h"
#include "host/plain_host.h"

namespace host {

std::unique_ptr<Host> MakeHost(Display display) {
  switch (display) {
    case Display::Headless:
      return std::make_unique<HeadlessHost>();
    case Display::Window:
      Diagnostic("this build has no window display; using the plain display");
      break;
    case Display::Terminal:
      Diagnostic("this build has no terminal display; using the plain display");
      break;
    case Display::Auto:
    case Display::Plain:
      break;
  }
  return std::make_unique<PlainHost>();
}

}  // namespace host
