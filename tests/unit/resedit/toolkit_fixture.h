// A console on a test machine, with the text screen read back as code page 437
// texts, for the toolkit's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/process_end.h"
#include "resedit/ui/console.h"
#include "tests/unit/platform/temp_dir.h"
#include "tests/unit/platform/test_machine.h"

namespace resedit::ui::testing {

class ToolkitTest : public ::testing::Test {
 protected:
  platform::testing::TestMachine pc;
  Console c{pc.machine};

  // `length` characters of row `row` from column `col`.
  std::string Text(int row, int col, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += char(CharAt(c, row, col + i));
    return text;
  }
  std::string Row(int row) const { return Text(row, 1, kScreenColumns); }
  uint8_t Attr(int row, int col) const { return AttributeAt(c, row, col); }
  std::string Screen() const {
    std::string all;
    for (int row = 1; row <= kScreenRows; ++row) all += Row(row);
    return all;
  }
  double Seconds() const { return platform::clock::RunSeconds(pc.machine); }

  // Fills the screen with a pattern, so that what a piece draws or keeps shows.
  void Pattern() {
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenColumns; ++col)
        PutCellAt(c, row, col, uint8_t('a' + (row + col) % 26), uint8_t(0x10 + col % 16));
  }
};

// A dump that a keys script's {SCREEN name} wrote, one code page 437 text per row.
inline std::vector<std::string> ReadDump(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);)
    rows.push_back(platform::charset::Cp437FromUtf8(line));
  rows.resize(kScreenRows);
  return rows;
}

}  // namespace resedit::ui::testing
