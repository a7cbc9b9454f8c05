/*
 * Shows message boxes on a simulated machine and checks their corner, frame, text and the screen
 * left afterwards. The scripts dump the screen to a file while a box is up, since it is gone once
 * the call returns; the dump is then compared with the expected rows. Dumped rows and columns
 * count from 0, screen positions from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory.h"
#include "resedit/ui/windows.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using MessageBoxes = testing::ToolkitTest;
using platform::testing::TempDir;

// Copies the whole text screen, characters and attributes. Passing the length keeps zero bytes
// from ending the string early.
std::string VideoBytes(const platform::Machine& m) {
  return std::string(reinterpret_cast<const char*>(m.memory.At(platform::kTextVideo)),
                     platform::kTextVideoBytes);
}

TEST_F(MessageBoxes, ACentredBoxShowsItsLinesUntilAKeyAndPutsTheScreenBack) {
  TempDir dir;
  Pattern();
  const std::string before = VideoBytes(pc.machine);
  pc.Script("{SCREEN box.txt}x");
  int row = 0, col = 0;
  // The final 2 limits the box to the first two lines, so neither the screen nor the stream gets
  // the others.
  MessageBox(c, {"Hello there", "Hi", "", "not shown"}, "Note", 0, 3, row, col, 14, 0x1F, true, 2);
  EXPECT_EQ(row, 11);  // (25 - 2 lines) / 2
  EXPECT_EQ(col, 33);  // 40 - (12 + 2) / 2
  EXPECT_EQ(VideoBytes(pc.machine), before);
  EXPECT_EQ(pc.stream, "Hello there\nHi\n");

  std::vector<std::string> shown = testing::ReadDump("box.txt");
  EXPECT_EQ(shown[10].substr(32, 15), "\xC9\xCD\xCD\xB5 Note \xC6\xCD\xCD\xCD\xBB");
  EXPECT_EQ(shown[11].substr(32, 15), "\xBA Hello there \xBA");
  EXPECT_EQ(shown[12].substr(32, 15), "\xBA     Hi      \xBA");
  EXPECT_EQ(shown[13].substr(32, 15), "\xC8" + std::string(13, '\xCD') + "\xBC");
  // the shadow keeps the characters under it
  EXPECT_EQ(shown[14][34], before[14 * 160 + 34 * 2]);
  EXPECT_EQ(shown[11][47], before[11 * 160 + 47 * 2]);
}

TEST_F(MessageBoxes, AtItsCornerOrCentredOneWay) {
  struct Case {
    int centre_mode;
    int row, col;  // on entry, then the corner
    int top, left;
  };
  // Mode 1 centres across and mode 2 down; 3, used above, does both. For "Three" the column is 40
  // - (6 + 2) / 2 = 36.
  const Case cases[] = {{0, 3, 5, 3, 5}, {1, 3, 5, 3, 36}, {2, 3, 5, 11, 5}};
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    int row = k.row, col = k.col;
    // A new directory for each case, so a dump from the case before cannot be read by mistake.
    TempDir dir;
    machine.Script("{SCREEN box.txt}x");
    MessageBox(console, {"One", "Three"}, "", 0, k.centre_mode, row, col, 15, 0x70, false, 1);
    EXPECT_EQ(row, k.top) << k.centre_mode;
    EXPECT_EQ(col, k.left) << k.centre_mode;
    std::vector<std::string> shown = testing::ReadDump("box.txt");
    // Centring across also centres each line within the box; otherwise lines start at the left.
    std::string first_line = k.centre_mode & 1 ? "\xB3  One  \xB3" : "\xB3 One   \xB3";
    EXPECT_EQ(shown[std::size_t(row)].substr(std::size_t(col - 1), 9), first_line) << k.centre_mode;
    EXPECT_EQ(shown[std::size_t(row + 1)].substr(std::size_t(col - 1), 9), "\xB3 Three \xB3")
        << k.centre_mode;
  }
}

TEST_F(MessageBoxes, ATimedBoxWaitsWithoutAKey) {
  Pattern();
  const std::string before = VideoBytes(pc.machine);
  // With no keys scripted, a box that waited for one would end the run instead of returning after
  // 1.5 seconds.
  pc.Script("");
  int row = 0, col = 0;
  double start = Seconds();
  MessageBox(c, {"Saved"}, "", 1.5, 3, row, col, 15, 0x70, true, 1);
  EXPECT_NEAR(Seconds() - start, 1.5, 1e-6);
  EXPECT_EQ(VideoBytes(pc.machine), before);
}

}  // namespace
}  // namespace resedit::ui
