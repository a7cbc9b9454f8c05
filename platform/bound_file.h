// A bound program: a copy of the interpreter with a program (and what it needs) appended,
// so that one executable file runs it. The file is
//
//   the interpreter's own bytes (an ELF file)
//   the block:   u16 C, the count of program lines
//                C + 10 records: u16 length, then that many bytes (a physical line of
//                  the program file; the ten after the lines are empty)
//                items up to the block's end: u8 kind, u16 name length, the name,
//                  u64 length, then that many bytes
//   the trailer: u64 offset of the block, then the 16 bytes of kSignature
//
// all numbers little-endian. Without the signature at its end a file is a plain
// interpreter; a signature whose offsets or lengths lead outside the file is damage, and
// so are bytes after the ELF image with no trailer (a bound file cut short). Nothing is
// ever read outside the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::bound {

constexpr std::string_view kSignature = "QUILLMARK-BOUND\x01";
constexpr std::size_t kTrailerBytes = 8 + kSignature.size();
constexpr std::size_t kMaxLineBytes = 0xFFFF;
constexpr std::size_t kEmptyRecords = 10;
constexpr std::size_t kMaxLines = 0xFFFF - kEmptyRecords;

enum class ItemKind : uint8_t { ResourceFile = 1, WindowModule = 2 };

// An item of the block, where its bytes are in the file.
struct Item {
  ItemKind kind = ItemKind::ResourceFile;
  std::string name;  // a resource file: the DOS name the program gives it
  uint64_t offset = 0, length = 0;
};

struct BoundFile {
  uint64_t interpreter_length = 0;  // the block's offset: the interpreter is what precedes it
  std::vector<std::string> lines;   // the program's physical lines
  std::vector<Item> items;
};

// What a file's layout says: a plain interpreter (no file, no problem), a bound
// program, or damage (`problem`, one line saying what is wrong).
struct Layout {
  std::optional<BoundFile> file;
  std::string problem;
};

// The bytes of the file from `position` on, at most `count` (callers never ask past the end).
using ReadAt = std::function<std::string(uint64_t position, std::size_t count)>;

// Reads the layout of a file of `size` bytes.
Layout ReadLayout(uint64_t size, const ReadAt& read);

// The running program's own file, read at the first call.
const Layout& OwnLayout();
// The bound program the running file carries, or nothing.
const BoundFile* OwnBoundFile();
// Its first item of that kind, or nothing.
const Item* FindOwnItem(ItemKind kind);

// An item to bind: its kind, name and bytes.
struct NewItem {
  ItemKind kind;
  std::string name;
  std::string bytes;
};

// The block and trailer for program lines (each at most kMaxLineBytes, at most kMaxLines
// of them) and items, to follow an interpreter of `interpreter_length` bytes.
std::string MakeBlock(const std::vector<std::string>& lines, const std::vector<NewItem>& items,
                      uint64_t interpreter_length);

// Writes `path`: the running interpreter (without a program it carries) and then
// `block_for(interpreter_length)`, executable. The file appears whole or not at all: an
// existing one is replaced only when the new one is complete, and never when it is the
// running interpreter or the file `keep` (the program). False with `error` set.
bool WriteBoundFile(const std::string& path, const std::string& keep,
                    const std::function<std::string(uint64_t interpreter_length)>& block_for,
                    std::string& error);

// The bytes of an item of the running file.
std::optional<std::string> ReadOwnItem(const Item& item, std::string& error);

// The window module to bind with a program: the one the running file carries, or the
// one beside it; nothing when there is neither.
std::optional<std::string> WindowModuleBytes();
// When the running file carries the window module, the host loads it from there.
void UseOwnWindowModule();

// A host path that opens a copy of the item's bytes (a file in memory, made at the first
// ask and kept for the run), or nothing with `error` set.
std::optional<std::string> OwnItemPath(const Item& item, std::string& error);

}  // namespace platform::bound
