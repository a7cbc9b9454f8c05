/*
 * Measures and draws labels by the same walk over the text, so the width from LabelWidth matches
 * the cells DrawLabel fills.
 */
#include "resedit/ui/hot_label.h"

#include "resedit/ui/console.h"

namespace resedit::ui {

int LabelWidth(std::string_view label) {
  int width = 0;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '@') ++i;
    if (i < label.size()) ++width;
  }
  return width;
}

void DrawLabel(Console& c, std::string_view label, int foreground, int background, int hot_colour) {
  for (std::size_t i = 0; i < label.size(); ++i) {
    bool hot = label[i] == '@';
    // A last "@" has no letter to mark and draws nothing; "@@" shows one hot "@".
    if (hot && ++i == label.size()) break;
    SetColours(c, hot ? hot_colour : foreground, background);
    Draw(c, label.substr(i, 1));
  }
  SetColours(c, foreground, background);
}

}  // namespace resedit::ui
