/*
 * Shows a scrolling list and runs it until a key ends it. ListBox hands each key to Move, which
 * changes the ListView and has the list drawn again; a key Move declines goes to Result, which
 * makes the return value. Items are numbered from 1, and the view spans height + 1 rows, from top
 * to top + height, which the scrolling and paging sums rely on.
 */
#include <algorithm>
#include <string>

#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"

namespace resedit::ui {
namespace {

constexpr int kBlack = 0, kGrey = 7;

struct ListView {
  int cur = 1, top = 1;
};

void DrawList(Console& c, const std::vector<std::string>& items, int row, int col, int width,
              int height, const ListView& view) {
  for (int i = view.top; i <= view.top + height; ++i) {
    if (i == view.cur)
      SetColours(c, kBlack, kGrey);
    else
      SetColours(c, kGrey, kBlack);
    // Rows past the last item show as blank ones.
    std::string text = i >= 1 && std::size_t(i) <= items.size() ? items[std::size_t(i - 1)] : "";
    if (int(text.size()) < width) text.append(std::size_t(width) - text.size(), ' ');
    PrintAt(c, row + i - view.top, col, " " + text);
  }
}

// Moves the view for a movement key; false for any other key.
bool Move(ListView& v, int key, int height, int count) {
  switch (key) {
    case kKeyUp:
      if (--v.cur < 1)
        v.cur = 1;
      else if (v.top > v.cur)
        --v.top;
      return true;
    case kKeyDown:
      if (++v.cur > count)
        v.cur = count;
      else if (v.top + height < v.cur)
        ++v.top;
      return true;
    case kKeyPgUp:
      // The old top item becomes the current one, on the last row: with height 7 and top 15, top
      // is 8 and cur 15.
      v.top -= height;
      v.cur = v.top + height;
      if (v.cur <= 1) v.cur = v.top = 1;
      v.top = std::max(v.top, 1);
      return true;
    case kKeyPgDn:
      // The old last row becomes the top and current one: with height 7 and 20 items, top goes 1,
      // 8, 15, and then the end is reached with cur 20 and top 13.
      v.top += height;
      v.cur = v.top;
      if (v.cur >= count) {
        v.cur = count;
        v.top = count - height;
      }
      v.top = std::max(v.top, 1);
      return true;
    case kKeyHome:
      v.cur = v.top = 1;
      return true;
    case kKeyEnd:
      v.cur = count;
      v.top = std::max(count - height, 1);
      return true;
    default:
      return false;
  }
}

// The list's answer to a key that ends it.
int Result(int key, const ListView& v) {
  if (key == kKeyEsc) return 0;
  if (key == kKeyEnter) return v.cur;
  return key > 0 ? -key : 0;
}

}  // namespace

int ListBox(Console& c, const std::vector<std::string>& items, int row, int col, int width,
            int height, int count, int* current) {
  ListView view;
  DrawList(c, items, row, col, width, height, view);
  for (;;) {
    std::optional<int> key = ReadKey(c);
    if (!key) {
      AwaitInput(c);
      continue;
    }
    if (Move(view, *key, height, count)) {
      DrawList(c, items, row, col, width, height, view);
      continue;
    }
    if (*key == kKeyEnter && count < 1) continue;  // an empty list has no item to choose
    // The position is stored whichever key ends the list, Esc included.
    if (current) *current = view.cur;
    return Result(*key, view);
  }
}

}  // namespace resedit::ui
