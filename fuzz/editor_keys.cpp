// QMRED on a small program and resource file (a comment and a sprite), with a picture,
// a sound and a folder to import from, and the fuzz bytes as its keys: a keys script
// when they are one, else key codes.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/harness.h"
#include "platform/process_end.h"
#include "resedit/editor/editor.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv,
              {{"tests/editor/main/duplicate_sprite.files/GAME.RES", "GAME.RES"},
               {"tests/editor/pictures/import.files/SKY.GIF", "SKY.GIF"},
               {"tests/editor/sounds/import.files/BEEP.WAV", "BEEP.WAV"},
               {"tests/editor/picker/nothing_to_open.files/NOTAGIF.TXT", "NOTAGIF.TXT"},
               {"tests/fixtures/wide.gif", "pictures/wide.gif"},
               {"tests/fixtures/truncated.gif", "pictures/truncated.gif"}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Run run;
  fuzz::Run::WriteFile("GAME.QM", "RESOURCE \"GAME.RES\"\r\nSAY \"hello\"\r\n");
  fuzz::Pc pc;
  fuzz::GiveKeys(pc.machine, fuzz::KeysFrom(fuzz::Text(data, size)));
  try {
    resedit::RunQmred(pc.machine, "GAME.QM");
  } catch (const platform::ProcessEnd&) {
  }
  return 0;
}
