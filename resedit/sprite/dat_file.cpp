/*
 * Formats the grid as text and writes it as a change that replaces nothing until the commit at the
 * end.
 */
#include "resedit/sprite/dat_file.h"

#include "common/number_text.h"
#include "platform/dos.h"
#include "resedit/sprite/sprite_screen.h"

namespace resedit::sprite {
namespace {

constexpr std::string_view kDatFileName = "dat.dat";

}  // namespace

std::string DatText(const SpriteGrid& grid) {
  std::string text;
  for (const auto& column : grid.cells) {
    for (uint8_t cell : column) {
      common::AppendNumberText(text, float(cell), true);
      text += " ,";
    }
  }
  text += "\r\n";
  return text;
}

void WriteDatFile(ui::Console& c, const SpriteGrid& grid) {
  platform::dos::File file;
  // The chain stops at the first step that fails, so a text not fully written is never committed.
  if (file.CreateChange(kDatFileName) && file.Write(DatText(grid)) && file.CommitChange()) return;
  EndWithMessage(
      c, "Cannot write " + std::string(kDatFileName) + ": " + platform::dos::LastErrorText());
}

}  // namespace resedit::sprite
