/*
 * Passes text on to the host's stream as UTF-8, converted from CP437; empty text is dropped here.
 */
#include "platform/stream.h"

#include "platform/charset.h"
#include "platform/machine.h"

namespace platform::stream {

void Write(Machine& m, std::string_view cp437) {
  if (cp437.empty()) return;
  m.host->WriteStream(charset::Utf8FromCp437(cp437));
}

void NewLine(Machine& m) {
  m.host->WriteStream("\n");
}

}  // namespace platform::stream
