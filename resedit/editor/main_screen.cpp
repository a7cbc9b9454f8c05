// The editor's program: the command tail, the program's RESOURCE line, the resource
// file found or created, and the main list from which items are added, previewed and
// painted. The directory is read again from the file at every pass.
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/program_text.h"
#include "resedit/editor/directory.h"
#include "resedit/editor/editor.h"
#include "resedit/editor/items.h"
#include "resedit/editor/resource_line.h"
#include "resedit/editor/screens.h"
#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/mouse_calls.h"

namespace resedit {
namespace {

constexpr int kGrey = 7, kLightGreen = 10, kBrightWhite = 15, kBlue = 1;
constexpr int kFileNameWidth = 40;
constexpr std::string_view kRefusedInFileNames = " ?*&<>;'[]{}()|";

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

// Input running out at this last wait counts as the key.
[[noreturn]] void ProgramNotFound(Editor& ed, const std::string& name) {
  ui::Beep(ed.console);
  ui::PrintLine(ed.console, "File not found: " + name + ", press any key to exit...");
  platform::keyboard::WaitKey(ed.machine);
  ed.machine.closing_wait_done = true;
  throw platform::ProcessEnd{platform::kExitError};
}

bool IsFile(const std::string& name) {
  platform::dos::File file;
  return file.OpenRead(name);
}

// An empty file has no header to keep, so it is made anew like a missing one.
bool HoldsSomething(const std::string& name) {
  platform::dos::File file;
  return file.OpenRead(name) && file.Length().value_or(0) > 0;
}

// The program's lines as the interpreter reads them, UTF-8 files included.
std::vector<std::string> ReadLines(Editor& ed, const std::string& name) {
  auto lines = platform::program_text::Read(name);
  if (!lines) FileFault(ed, "cannot read", name);
  return std::move(*lines);
}

void CreateResourceFile(Editor& ed) {
  common::ResourceFile file;
  const std::string& name = ed.resources.resource_file_name;
  if (!file.Create(name) || !file.Commit()) FileFault(ed, "cannot create", name);
}

// The typed name serves this run only: the program file is not changed.
void AskForResourceFile(Editor& ed) {
  ui::Console& c = ed.console;
  int answer = ui::YesNoHelpDialog(
      c, "No resource file is defined for    this program, create one?", "RESMSG1");
  DrawMainScreen(ed);
  if (answer != ui::kAnswerYes) ExitEditor(ed);
  ui::SetColours(c, kLightGreen, 0);
  ui::PrintAt(c, 10, 5, "Enter the filename:  ");
  ui::SetColours(c, kBrightWhite, kBlue);
  std::string name = ui::InputField(c, "", kFileNameWidth, kRefusedInFileNames);
  ui::SetColours(c, kGrey, 0);
  if (name.empty()) ExitEditor(ed);
  ed.resources.resource_file_name = name;
  platform::dos::RemoveStaleChange(name);
  if (!HoldsSomething(name)) CreateResourceFile(ed);
}

void FindResourceFile(Editor& ed, const std::string& program) {
  ResourceState& r = ed.resources;
  r.resource_file_name = FindResourceFileName(ReadLines(ed, program));
  if (!r.resource_file_name.empty()) platform::dos::RemoveStaleChange(r.resource_file_name);
  if (r.resource_file_name.empty() || !HoldsSomething(r.resource_file_name)) AskForResourceFile(ed);
}

[[noreturn]] void MainLoop(Editor& ed) {
  ResourceState& r = ed.resources;
  for (;;) {
    DrawMainScreen(ed);
    LoadDirectory(ed);
    int current = 0;
    int result =
        ui::ListBox(ed.console, r.list_texts, 10, 35, 35, 6, int(r.list_texts.size()), &current);
    if (result == 0) {
      SaveDirectory(ed);
      ExitEditor(ed);
    }
    if (result > 0) {
      OpenItem(ed, result);
      continue;
    }
    int key = ui::UpperKey(-result);
    if (key == 'A') AddItem(ed);
    if (key == 'U') DuplicateItem(ed, r.entries.empty() ? 0 : current);
  }
}

}  // namespace

void RunQmred(platform::Machine& machine, std::string_view command_tail) {
  Editor ed(machine);
  platform::keyboard::InstallBreakSignal();
  // Ctrl+Break leaves as Esc does; every change is on the disk already.
  machine.on_break = [&ed] { ExitEditor(ed); };
  struct ForgetHandler {
    platform::Machine& m;
    ~ForgetHandler() { m.on_break = nullptr; }
  } forget{machine};
  common::LoadRomFont(machine, ed.console.kit);
  std::string program(common::TrimLeft(command_tail));
  if (program.empty()) ShowUsage(ed);
  if (!IsFile(program)) ProgramNotFound(ed, program);
  // The pointer shows on the text screens, so that the dialogs can be clicked.
  ui::ResetMouse(ed.console);
  ui::ShowCursor(ed.console, false);
  DrawMainScreen(ed);
  FindResourceFile(ed, program);
  MainLoop(ed);
}

}  // namespace resedit
