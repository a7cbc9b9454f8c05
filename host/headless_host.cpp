#include "host/headless_host.h"

namespace host {

bool HeadlessHost::InputEnded() const {
  return true;
}

// The stream is discarded: a headless run is judged by its dumps.
void HeadlessHost::WriteStream(std::string_view) {}

void HeadlessHost::StartTone(int frequency_hz) {
  speaker_.Start(frequency_hz);
}
void HeadlessHost::StopTone() {
  speaker_.Stop();
}

}  // namespace host
