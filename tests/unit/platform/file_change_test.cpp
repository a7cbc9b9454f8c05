/*
 * Runs dos::File changes against real files in a temporary directory. A change is opened on a file
 * or created for a new one, takes its writes privately, and reaches the directory at CommitChange;
 * dropping it discards them. The checks go through the real names on disk, while the calls often
 * use DOS spelling. Relative paths depend on the TempDir made first in each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos.h"
#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

// Only the files a user would see: a change leaves nothing else behind.
std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.push_back(e.path().filename());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileChanges, TheFileChangesOnlyWhenTheChangeIsCommitted) {
  TempDir dir;
  TempDir::Touch("Game.res", "0123456789");
  dos::File change;
  ASSERT_TRUE(change.OpenChange("GAME.RES"));
  ASSERT_TRUE(change.WriteAt(4, "ab"));
  // Offset 10 is the end of the ten bytes, so this write makes the file longer.
  ASSERT_TRUE(change.WriteAt(10, "end"));
  char copy[3] = {};
  EXPECT_EQ(change.ReadAt(0, copy, 3), 3u);  // the change starts as a copy
  EXPECT_EQ(std::string(copy, 3), "012");
  EXPECT_EQ(TempDir::Read("Game.res"), "0123456789");
  ASSERT_TRUE(change.CommitChange());
  EXPECT_FALSE(change.IsOpen());
  EXPECT_EQ(TempDir::Read("Game.res"), "0123ab6789end");
  EXPECT_EQ(Listing(), std::vector<std::string>{"Game.res"});
}

TEST(FileChanges, AChangeClosedWithoutCommittingLeavesNoTrace) {
  TempDir dir;
  TempDir::Touch("a.res", "old");
  {
    // The block destroys the change without a commit, before the file is read again.
    dos::File change;
    ASSERT_TRUE(change.OpenChange("A.RES"));
    ASSERT_TRUE(change.WriteAt(0, "new and longer"));
  }
  EXPECT_EQ(TempDir::Read("a.res"), "old");
  EXPECT_EQ(Listing(), std::vector<std::string>{"a.res"});
}

TEST(FileChanges, ANewFileAppearsWholeAtTheCommit) {
  TempDir dir;
  dos::File change;
  ASSERT_TRUE(change.CreateChange("New.Res"));
  ASSERT_TRUE(change.WriteAt(0, "header"));
  EXPECT_FALSE(std::filesystem::exists("New.Res"));
  ASSERT_TRUE(change.CommitChange());
  EXPECT_EQ(TempDir::Read("New.Res"), "header");
  // The committed object can be used again, and opening a missing file fails instead of creating
  // it.
  EXPECT_FALSE(change.OpenChange("missing.res"));
}

TEST(FileChanges, TheFileKeepsItsPermissions) {
  TempDir dir;
  TempDir::Touch("shared.res", "x");
  // 0640 differs from the 0644 a new file gets under the common umask 022.
  chmod("shared.res", 0640);
  dos::File change;
  ASSERT_TRUE(change.OpenChange("shared.res"));
  ASSERT_TRUE(change.CommitChange());
  struct stat info {};
  ASSERT_EQ(stat("shared.res", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileChanges, ALinkKeepsLeadingToTheChangedFile) {
  TempDir dir;
  std::filesystem::create_directory("store");
  TempDir::Touch("store/real.res", "old");
  std::filesystem::create_symlink("store/real.res", "link.res");
  dos::File change;
  ASSERT_TRUE(change.OpenChange("LINK.RES"));
  ASSERT_TRUE(change.WriteAt(0, "new"));
  ASSERT_TRUE(change.CommitChange());
  // A rename onto the link itself would leave a plain file here and "old" in the store.
  EXPECT_TRUE(std::filesystem::is_symlink("link.res"));
  EXPECT_EQ(TempDir::Read("store/real.res"), "new");
}

TEST(FileChanges, AFileThatMayNotBeWrittenIsKept) {
  TempDir dir;
  dos::File change;
  TempDir::Touch("locked.res", "keep");
  chmod("locked.res", 0444);
  if (access("locked.res", W_OK) == 0) GTEST_SKIP() << "root writes read-only files";
  EXPECT_FALSE(change.OpenChange("locked.res"));
}

TEST(FileChanges, AStaleTemporaryIsRemoved) {
  TempDir dir;
  std::filesystem::create_directory("Sub");
  TempDir::Touch("Sub/pics.res", "whole");
  TempDir::Touch("Sub/.pics.res.partial", "torn");
  dos::RemoveStaleChange("SUB\\PICS.RES");
  EXPECT_FALSE(std::filesystem::exists("Sub/.pics.res.partial"));
  EXPECT_EQ(TempDir::Read("Sub/pics.res"), "whole");
}

}  // namespace
}  // namespace platform
