// The keys-script parser on the fuzz bytes as a script. What it parses must also
// write back (as --record writes what was typed) into one item that reads again.
#include "platform/keys_script.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<platform::ScriptItem> items, again;
  std::string error;
  if (!platform::ParseKeysScript(fuzz::Text(data, size), items, error)) return 0;
  for (const platform::ScriptItem& item : items) {
    if (item.kind != platform::ScriptItem::Kind::Input) continue;
    std::string text = platform::ScriptTextOf(item.event);
    if (text.empty()) continue;
    // After another item, so that a character that a script may not begin with (a
    // byte order mark) reads back too.
    if (!platform::ParseKeysScript("x" + text, again, error) || again.size() != 2) {
      std::fprintf(stderr, "'%s' does not read back as one item: %s\n", text.c_str(),
                   error.c_str());
      std::abort();
    }
  }
  return 0;
}
