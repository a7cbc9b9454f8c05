// The resource file reader on the fuzz bytes as a resource file: its header, every
// entry of its directory and every entry's data, read as both programs read them;
// then the editor opening it (its directory and main list) with no keys.
#include "common/resource_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/process_end.h"
#include "resedit/editor/editor.h"

namespace {

// More than the editor lists; the header's count is the file's to choose.
constexpr int kMostEntriesRead = 100;

void ReadEverything() {
  common::ResourceFile file;
  if (!file.OpenRead("FUZZ.RES")) return;
  common::ResourceHeader header = file.ReadHeader();
  common::IsResourceFile(header);
  for (int i = 1; i <= std::min<int>(header.count, kMostEntriesRead); ++i) {
    common::ResourceEntry entry = file.ReadEntry(header, i);
    common::KindLabel(entry.kind);
    file.ReadData(entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Run run;
  fuzz::Run::WriteFile("FUZZ.RES", fuzz::Text(data, size));
  fuzz::Run::WriteFile("FUZZ.QM", "RESOURCE \"FUZZ.RES\"\r\n");
  ReadEverything();
  fuzz::Pc pc;
  fuzz::GiveKeys(pc.machine, {});
  try {
    resedit::RunQmred(pc.machine, "FUZZ.QM");
  } catch (const platform::ProcessEnd&) {
  }
  return 0;
}
