// The painter's loop: each pass reads one key without waiting and acts on it, then
// looks at the mouse and paints while the left button is down over the grid. A pass
// that found nothing new waits for input instead of going round again.
#include "resedit/sprite/sprite_editor.h"

#include <cstring>
#include <optional>

#include "common/graphics_kit.h"
#include "platform/machine.h"
#include "resedit/sprite/dat_file.h"
#include "resedit/sprite/picture_palette.h"
#include "resedit/sprite/sprite_grid.h"
#include "resedit/sprite/sprite_screen.h"
#include "resedit/ui/console.h"
#include "resedit/ui/mouse_calls.h"

namespace resedit::sprite {
namespace {

struct Session {
  ui::Console& c;
  SpriteEditorState& state;
  std::string_view sprite;  // as given: going back from the save question drops the changes
  SpriteGrid grid;
};

// The pointer in pixels (the driver's x runs 0-639 across the 320 pixels).
struct Pointer {
  int column = 0, row = 0;
  bool left = false, right = false;
  bool operator==(const Pointer&) const = default;
};

Pointer ReadPointer(ui::Console& c) {
  ui::MouseGraphicsState status;
  ui::MouseGraphicsStatus(c, status);
  return {(status.x - 1) / 2, status.y - 1, status.left, status.right};
}

void Open(Session& s) {
  s.grid = LoadGrid(s.sprite);
  common::SetGraphicsMode(s.c.machine);
  ui::ResetMouse(s.c);
  DrawSpriteScreen(s.c, s.grid, s.state.current_colour);
}

// The picture's palette stays; everything it drew goes.
void ClearAndDraw(Session& s) {
  platform::Machine& m = s.c.machine;
  std::memset(m.memory.At(platform::kVgaWindow), 0, platform::kVgaVisibleBytes);
  m.video.dirty = true;
  DrawSpriteScreen(s.c, s.grid, s.state.current_colour);
}

// The editor's result, or nothing when the user went back to painting (the sprite
// as it was given, opened again).
std::optional<std::string> AskToSave(Session& s) {
  LeaveGraphics(s.c);
  ui::Locate(s.c, 10, 4);
  ui::Print(s.c, "Save changes to this sprite? (Y/n/c) ");
  int key = ui::UpperKey(ui::WaitKey(s.c));
  if (key == 'N') return std::string();
  if (key == 'C' || key == ui::kKeyEsc) {
    Open(s);
    return std::nullopt;
  }
  ui::ClearScreen(s.c);
  return GridBytes(s.grid);
}

std::optional<std::string> ActOnKey(Session& s, int key) {
  switch (ui::UpperKey(key)) {
    case 'S':
      WriteDatFile(s.c, s.grid);
      break;
    case 'G':
      LoadPicturePalette(s.c);
      ClearAndDraw(s);
      break;
    case 'F':
      Transpose(s.grid);
      DrawGridAndPreview(s.c, s.grid);
      break;
    case ui::kKeyEsc:
      return AskToSave(s);
    case ui::kKeyRight:
      DrawColourStrip(s.c, ++s.state.current_colour);
      break;
    case ui::kKeyLeft:
      DrawColourStrip(s.c, --s.state.current_colour);
      break;
    default:
      break;
  }
  return std::nullopt;
}

void Paint(Session& s, const Pointer& pointer) {
  if (!pointer.left) return;
  auto cell = CellUnder(pointer.column, pointer.row);
  if (!cell) return;
  s.grid.cells[cell->x][cell->y] = s.state.current_colour;
  DrawGridAndPreview(s.c, s.grid);
}

}  // namespace

std::string SpriteEditor(ui::Console& c, SpriteEditorState& state, std::string_view sprite) {
  Session s{c, state, sprite, {}};
  Open(s);
  std::optional<Pointer> last;  // none yet: the first pass paints under a held button
  for (;;) {
    std::optional<int> key = ui::ReadKey(c);
    if (key) {
      if (auto result = ActOnKey(s, *key)) return *result;
    }
    Pointer pointer = ReadPointer(c);
    // With nothing new, painting the same cell again would draw the same picture.
    bool changed = key || pointer != last;
    last = pointer;
    if (!changed) {
      ui::AwaitInput(c);
      continue;
    }
    Paint(s, pointer);
  }
}

}  // namespace resedit::sprite
