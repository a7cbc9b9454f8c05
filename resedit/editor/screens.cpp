#include "resedit/editor/screens.h"

#include <string>

#include "common/graphics_kit.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "resedit/editor/editor.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/mouse_calls.h"

namespace resedit {
namespace {

constexpr int kGrey = 7, kBrightWhite = 15;

}  // namespace

void DrawMainScreen(Editor& ed) {
  ui::Console& c = ed.console;
  ui::MouseShow(c);  // the sprite editor hides the pointer when it leaves
  ui::SetColours(c, kBrightWhite, 0);
  ui::DrawDoubleBox(c, 3, 3, 22, 77);
  ui::PrintAt(c, 5, 5, "Quillmark Resource Editor");
  ui::SetColours(c, kGrey, 0);
  ui::PrintAt(c, 10, 8, "Add a resource");
  ui::PrintAt(c, 11, 8, "Duplicate Resource");
  ui::SetColours(c, kBrightWhite, 0);
  ui::DrawAt(c, 10, 8, "A");
  ui::DrawAt(c, 11, 9, "u");
  ui::SetColours(c, kGrey, 0);
}

void ExitEditor(Editor& ed, int status) {
  ui::SetColours(ed.console, kGrey, 0);
  ui::ClearScreen(ed.console);
  ed.machine.closing_wait_done = true;  // nothing is left on the screen to read
  throw platform::ProcessEnd{status};
}

void FileFault(Editor& ed, std::string_view what, std::string_view name) {
  std::string why = platform::dos::LastErrorText();
  ui::Console& c = ed.console;
  common::SetTextMode(ed.machine);  // also from a picture or the sprite editor
  ui::SetColours(c, kGrey, 0);
  ui::PrintLine(c, "QMRED: " + std::string(what) + " " + std::string(name) + ": " + why);
  throw platform::ProcessEnd{platform::kExitError};
}

}  // namespace resedit
