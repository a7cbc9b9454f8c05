// The editor's program: the command tail, the program's RESOURCE line, the resource
// file found or created, and the main list from which items are added, previewed and
// painted.
#include <string>

#include "common/cp437.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "resedit/editor/editor.h"
#include "resedit/ui/console.h"

namespace resedit {
namespace {

constexpr int kGrey = 7;
constexpr int kBrightWhite = 15;

[[noreturn]] void EndEditor(Editor& ed, int status) {
  ed.machine.closing_wait_done = true;
  throw platform::ProcessEnd{status};
}

[[noreturn]] void ShowUsage(Editor& ed) {
  ui::Console& c = ed.console;
  ui::PrintLine(c, "Quillmark v1.0 Resource Editor");
  ui::PrintLine(c, "");
  ui::PrintLine(c, "Syntax:");
  ui::SetColours(c, kBrightWhite, 0);
  ui::PrintLine(c, "QMRED [filename.qm]");
  ui::SetColours(c, kGrey, 0);
  ui::PrintLine(c, "");
  ui::PrintLine(c, "Where [filename] is the name of the .QM file to scan for");
  ui::PrintLine(c, "a resource filename.");
  ui::PrintLine(c, "");
  throw platform::ProcessEnd{platform::kExitNormal};
}

}  // namespace

void RunQmred(platform::Machine& machine, std::string_view command_tail) {
  Editor ed(machine);
  std::string program(common::TrimLeft(command_tail));
  if (program.empty()) ShowUsage(ed);
  EndEditor(ed, platform::kExitNormal);
}

}  // namespace resedit
