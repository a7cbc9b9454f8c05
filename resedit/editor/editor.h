// The record of one QMRED run: the console it draws on, the resource file it edits
// and the sprite painter's state. Procedures take it first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/resource_file.h"
#include "resedit/sprite/sprite_editor.h"
#include "resedit/ui/console.h"

namespace platform {
struct Machine;
}

namespace resedit {

// The resource file and the editor's copy of its directory.
struct ResourceState {
  std::string resource_file_name;  // DOS name, as found in the program or typed
  common::ResourceFile file;
  common::ResourceHeader header;
  std::vector<common::ResourceEntry> entries;  // entries[0] is entry 1
  std::vector<std::string> list_texts;         // one per loaded entry
};

struct Editor {
  explicit Editor(platform::Machine& m) : machine(m), console(m) {}
  platform::Machine& machine;
  ui::Console console;
  ResourceState resources;
  sprite::SpriteEditorState sprite;
};

// Runs QMRED on `machine` with the DOS command tail; returns only by ProcessEnd.
[[noreturn]] void RunQmred(platform::Machine& machine, std::string_view command_tail);

}  // namespace resedit
