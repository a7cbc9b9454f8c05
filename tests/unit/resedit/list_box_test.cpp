/*
 * Runs the list box with scripted keys and checks its return value, the highlighted item it
 * reports through a pointer, and the rows it draws. A positive result is the chosen item counted
 * from 1, zero means the list was left without a choice, and a negative one is the code of the key
 * that ended it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resedit/ui/controls.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using ListBoxes = testing::ToolkitTest;

// Numbered from 1 like the results, so an item's text tells its position.
std::vector<std::string> Items(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// The number of the item a row of the list shows.
int TopItem(const std::string& row_text) {
  // stoi stops at the padding: " Item 7   " gives 7. A row without an item gives 0.
  std::size_t at = row_text.find("Item ");
  return at == std::string::npos ? 0 : std::stoi(row_text.substr(at + 5));
}

TEST_F(ListBoxes, MovingAndPaging) {
  struct Case {
    int count, height;
    std::string keys;
    int chosen, top;
  };
  const std::string down8 = "{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}{DOWN}";
  // Height 6 shows seven rows, so End in ten items puts item 4 on top. PgDn moves the bottom item
  // to the top: 1 to 7, then 13 of 20. PgUp does the reverse, so from 13 the highlight stays on 13
  // and the top becomes 7. Both stop at the ends of the list.
  const Case cases[] = {
      {3, 6, "{END}\n", 3, 1},
      {3, 6, "{PGDN}\n", 3, 1},
      {10, 6, down8 + "\n", 9, 3},
      {10, 6, down8 + "{PGUP}\n", 3, 1},
      {10, 6, "{PGDN}\n", 7, 7},
      {10, 6, "{PGDN}{PGDN}\n", 10, 4},
      {20, 6, "{PGDN}{PGDN}{PGUP}\n", 13, 7},
      {10, 6, "{END}\n", 10, 4},
      {10, 6, "{END}{HOME}\n", 1, 1},
      {10, 6, "{UP}\n", 1, 1},
      {10, 6, "{END}{DOWN}\n", 10, 4},
      {10, 6, "{END}{UP}{UP}{UP}{UP}{UP}{UP}{UP}\n", 3, 3},
      {10, 6, "{PGUP}\n", 1, 1},
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    int current = -1;
    EXPECT_EQ(ListBox(console, Items(k.count), 5, 10, 12, k.height, k.count, &current), k.chosen)
        << k.keys;
    EXPECT_EQ(current, k.chosen) << k.keys;
    std::string first_row;
    for (int col = 10; col < 23; ++col) first_row += char(CharAt(console, 5, col));
    EXPECT_EQ(TopItem(first_row), k.top) << k.keys;
  }
}

TEST_F(ListBoxes, KeysThatEndTheList) {
  struct Case {
    const char* keys;
    int result;
  };
  // Tab and Backspace come back as their control codes, 9 and 8, negated; letters keep their case.
  const Case cases[] = {
      {"{DOWN}{ESC}", 0}, {"{DOWN}a", -'a'},   {"{DOWN}Q", -'Q'},    {"{DOWN}{LEFT}", 0},
      {"{DOWN}{F2}", 0},  {"{DOWN}{TAB}", -9}, {"{DOWN}{BKSP}", -8},
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    int current = 0;
    EXPECT_EQ(ListBox(console, Items(5), 5, 10, 12, 3, 5, &current), k.result) << k.keys;
    EXPECT_EQ(current, 2) << k.keys;  // the highlighted item, for the caller
  }
}

TEST_F(ListBoxes, TheHighlightedRowAndThePaddingToTheWidth) {
  std::vector<std::string> items = {"Short", "Exactly ten", "A name longer than the width"};
  Pattern();
  // Read before drawing: a row covers a blank and ten columns, 5 to 15, so column 16 must survive
  // beside a short item.
  const char beyond = char(CharAt(c, 3, 16));
  pc.Script("{DOWN}{ESC}");
  ListBox(c, items, 3, 5, 10, 4, 3);
  EXPECT_EQ(Text(3, 5, 12), std::string(" Short     ") + beyond);
  EXPECT_EQ(Attr(3, 5), 0x07);
  EXPECT_EQ(Attr(3, 15), 0x07);
  EXPECT_EQ(Text(4, 5, 12), " Exactly ten");
  EXPECT_EQ(Attr(4, 5), 0x70);
  EXPECT_EQ(Attr(4, 16), 0x70);
  EXPECT_EQ(Text(5, 5, 29), " A name longer than the width");
  // Height 4 covers rows 3 to 7; the two without items are blanked.
  for (int row = 6; row <= 7; ++row) EXPECT_EQ(Text(row, 5, 11), std::string(11, ' ')) << row;
  EXPECT_NE(pc.stream.find("Exactly ten"), std::string::npos);
}

TEST_F(ListBoxes, EnterInAnEmptyListChoosesNothing) {
  pc.Script("{DOWN}{UP}\nu");
  int current = -1;
  EXPECT_EQ(ListBox(c, {}, 3, 5, 10, 4, 0, &current), -'u');  // Enter went by
}

}  // namespace
}  // namespace resedit::ui
