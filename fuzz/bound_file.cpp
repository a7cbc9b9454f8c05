// The bound-program layout reader on the fuzz bytes as a whole file: it may read only
// inside the file, what it accepts lies inside the block, and what it reads binds again
// into a file that reads back the same.
#include "platform/bound_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/harness.h"

namespace {

namespace bound = platform::bound;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bound file: %s\n", what);
  std::abort();
}

bound::Layout Read(const std::string& file) {
  return bound::ReadLayout(file.size(), [&file](uint64_t position, std::size_t count) {
    if (position > file.size() || count > file.size() - position) Fail("read outside the file");
    return file.substr(std::size_t(position), count);
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string file(fuzz::Text(data, size));
  bound::Layout layout = Read(file);
  if (!layout.file) return 0;
  const bound::BoundFile& b = *layout.file;
  uint64_t block_end = file.size() - bound::kTrailerBytes;
  std::vector<bound::NewItem> items;
  for (const bound::Item& item : b.items) {
    if (item.offset < b.interpreter_length || item.offset > block_end ||
        item.length > block_end - item.offset) {
      Fail("an item outside the block");
    }
    items.push_back(
        {item.kind, item.name, file.substr(std::size_t(item.offset), std::size_t(item.length))});
  }
  std::string again = file.substr(0, std::size_t(b.interpreter_length)) +
                      bound::MakeBlock(b.lines, items, b.interpreter_length);
  bound::Layout reread = Read(again);
  if (!reread.file || reread.file->lines != b.lines ||
      reread.file->items.size() != b.items.size()) {
    Fail("what was read does not bind again into the same");
  }
  return 0;
}
