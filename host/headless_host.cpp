#include "host/headless_host.h"

namespace host {

bool HeadlessHost::InputEnded() const {
  return true;
}

// The stream is discarded: a headless run is judged by its dumps.
void HeadlessHost::WriteStream(std::string_view) {}

}  // namespace host
