/*
 * Shows lines of text in a window for a time or until a key, then puts the screen back. The text
 * is measured first, since its size gives the centred position, and the area must be saved before
 * the window covers it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "resedit/ui/console.h"
#include "resedit/ui/windows.h"

namespace resedit::ui {
namespace {

bool CentresAcross(int centre_mode) {
  return centre_mode == 1 || centre_mode == 3;
}
bool CentresDown(int centre_mode) {
  return centre_mode == 2 || centre_mode == 3;
}

}  // namespace

void MessageBox(Console& c, const std::vector<std::string>& lines, std::string_view title,
                double seconds, int centre_mode, int& row, int& col, int text_colour, int attribute,
                bool with_shadow, int style) {
  // The first empty string ends the text; lines after it are neither measured nor shown.
  auto end =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); });
  int count = int(end - lines.begin());
  int width = 0;
  for (auto line = lines.begin(); line != end; ++line) width = std::max(width, int(line->size()));
  ++width;
  // Halves round to the even number: a width of 11 gives 6.5, so 6, and column 34. The caller's
  // col and row receive the centred position.
  if (CentresAcross(centre_mode)) col = 40 - int(std::nearbyint((width + 2) / 2.0));
  if (CentresDown(centre_mode)) row = (kScreenRows - count) / 2;
  int right = col + width + 2, bottom = row + count + 1;

  std::string saved = SaveScreen(c, row, col, bottom, right, with_shadow);
  DrawWindow(c, title, row, col, bottom, right, attribute, with_shadow, style);
  SetColours(c, text_colour, SplitAttribute(attribute).background);
  int inside = width + 1;
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[std::size_t(i)];
    // With a longest line of 10, inside is 12: that line is indented by 1, a line of 4 by 4.
    int indent = CentresAcross(centre_mode) ? (inside - int(line.size())) / 2 : 1;
    PrintAt(c, row + 1 + i, col + 1 + indent, line);
  }
  if (seconds > 0)
    Pause(c, seconds);
  else
    WaitKey(c);
  RestoreScreen(c, saved);
}

}  // namespace resedit::ui
