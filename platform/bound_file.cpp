#include "platform/bound_file.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "host/sdl_module.h"
#include "platform/dos.h"

#ifndef __EMSCRIPTEN__
extern "C" const char __ehdr_start[];  // the running file's first page, as mapped
#endif

namespace platform::bound {
namespace {

uint64_t Little(std::string_view bytes) {
  uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | uint8_t(bytes[i]);
  return value;
}

void PutLittle(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(uint8_t(value >> (8 * i)));
}

constexpr std::string_view kElfMagic = "\x7f\x45LF";  // 0x7F, then "ELF"

// The end of an ELF image: its section header table, which the linker puts last. Nothing
// for what is not a 64-bit little-endian ELF file.
std::optional<uint64_t> ElfEnd(uint64_t size, const ReadAt& read) {
  constexpr std::size_t kHeaderBytes = 64;
  if (size < kHeaderBytes) return std::nullopt;
  std::string h = read(0, kHeaderBytes);
  if (h.size() < kHeaderBytes || h.compare(0, 4, kElfMagic) != 0 || h[4] != 2 || h[5] != 1) {
    return std::nullopt;
  }
  uint64_t table = Little(std::string_view(h).substr(0x28, 8));
  uint64_t entry = Little(std::string_view(h).substr(0x3A, 2));
  uint64_t count = Little(std::string_view(h).substr(0x3C, 2));
  if (table == 0 || table > size) return std::nullopt;
  return table + entry * count;
}

// Reads the block's fields in order; any field that runs past the block's end fails.
class BlockReader {
 public:
  BlockReader(const ReadAt& read, uint64_t start, uint64_t end)
      : read_(read), at_(start), end_(end) {}

  bool AtEnd() const { return at_ == end_; }
  uint64_t Position() const { return at_; }

  std::optional<uint64_t> Number(int bytes) {
    auto b = Bytes(uint64_t(bytes));
    if (!b) return std::nullopt;
    return Little(*b);
  }
  std::optional<std::string> Bytes(uint64_t count) {
    if (count > end_ - at_) return std::nullopt;
    std::string b = read_(at_, std::size_t(count));
    if (b.size() != count) return std::nullopt;
    at_ += count;
    return b;
  }
  bool Skip(uint64_t count) {
    if (count > end_ - at_) return false;
    at_ += count;
    return true;
  }

 private:
  const ReadAt& read_;
  uint64_t at_, end_;
};

Layout Damaged(const std::string& what) {
  return Layout{std::nullopt, "the bound program is damaged: " + what};
}

bool ReadLines(BlockReader& block, BoundFile& file) {
  auto count = block.Number(2);
  if (!count) return false;
  for (uint64_t i = 0; i < *count + kEmptyRecords; ++i) {
    auto length = block.Number(2);
    if (!length) return false;
    auto line = block.Bytes(*length);
    if (!line) return false;
    if (i < *count) file.lines.push_back(std::move(*line));
  }
  return true;
}

bool ReadItems(BlockReader& block, BoundFile& file) {
  while (!block.AtEnd()) {
    Item item;
    auto kind = block.Number(1);
    auto name_length = kind ? block.Number(2) : std::nullopt;
    auto name = name_length ? block.Bytes(*name_length) : std::nullopt;
    auto length = name ? block.Number(8) : std::nullopt;
    if (!length) return false;
    item.kind = ItemKind(*kind);
    item.name = std::move(*name);
    item.offset = block.Position();
    item.length = *length;
    if (!block.Skip(*length)) return false;
    file.items.push_back(std::move(item));
  }
  return true;
}

struct OwnFile {
  int fd = -1;
  int error = 0;  // why it could not be opened
};

#ifndef __EMSCRIPTEN__
// The first page, the headers and the build id among them, is mapped read-only just
// as it lies in the file.
bool IsRunningFile(int fd) {
  char head[4096];
  return pread(fd, head, sizeof head, 0) == ssize_t(sizeof head) &&
         std::memcmp(head, __ehdr_start, sizeof head) == 0;
}
#endif

// The path the program was started by opens its file for a tenth of what a first
// look into /proc costs a process (some 40 microseconds, a twentieth of a start);
// when that path names another file by now, /proc/self/exe still names this one.
OwnFile OpenOwnFile() {
#ifndef __EMSCRIPTEN__
  if (auto started = reinterpret_cast<const char*>(getauxval(AT_EXECFN))) {
    int fd = open(started, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && IsRunningFile(fd)) return {fd};
    if (fd >= 0) close(fd);
  }
#endif
  int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  return {fd, fd < 0 ? errno : 0};
}

// The running executable, opened at the first call and kept for the run: every read
// is of the file that started, wherever it has been moved since. On a failure errno
// says why it could not be opened.
int OwnFd() {
  static const OwnFile own = OpenOwnFile();
  if (own.fd < 0) errno = own.error;
  return own.fd;
}

std::string ReadFd(int fd, uint64_t position, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, bytes.data() + done, count - done, off_t(position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  bytes.resize(done);
  return bytes;
}

#ifndef __EMSCRIPTEN__  // only a carried item held in memory is written by descriptor
bool WriteFd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}
#endif

// Copies `count` bytes of `from` (from its start) to `to`.
bool CopyFd(int from, dos::File& to, uint64_t count) {
  constexpr std::size_t kChunk = 1 << 20;
  for (uint64_t at = 0; at < count;) {
    std::string chunk = ReadFd(from, at, std::size_t(std::min<uint64_t>(kChunk, count - at)));
    if (chunk.empty() || !to.Write(chunk)) return false;
    at += chunk.size();
  }
  return true;
}

std::string ErrorText() {
  return std::strerror(errno);
}

mode_t ExecutableMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0777 & ~mask;
}

bool SameFile(const std::string& path, const struct stat& other) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && st.st_dev == other.st_dev && st.st_ino == other.st_ino;
}

bool SameFile(const std::string& path, const std::string& other) {
  struct stat st {};
  return stat(other.c_str(), &st) == 0 && SameFile(path, st);
}

}  // namespace

Layout ReadLayout(uint64_t size, const ReadAt& read) {
  std::string signature =
      size >= kTrailerBytes ? read(size - kSignature.size(), kSignature.size()) : std::string();
  if (signature != kSignature) {
    auto elf_end = ElfEnd(size, read);
    if (elf_end && *elf_end < size) return Damaged("its file ends before the program's trailer");
    return {};
  }
  uint64_t block_end = size - kTrailerBytes;
  uint64_t offset = Little(read(block_end, 8));
  if (offset > block_end) return Damaged("its trailer points past the end of the file");
  BoundFile file;
  file.interpreter_length = offset;
  BlockReader block(read, offset, block_end);
  if (!ReadLines(block, file)) return Damaged("a program line runs past the end of the block");
  if (!ReadItems(block, file)) return Damaged("an item runs past the end of the block");
  return Layout{std::move(file), {}};
}

const Layout& OwnLayout() {
  static const Layout layout = [] {
    int fd = OwnFd();
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return Layout{};  // then it is no bound program
    return ReadLayout(uint64_t(st.st_size), [fd](uint64_t position, std::size_t count) {
      return ReadFd(fd, position, count);
    });
  }();
  return layout;
}

const BoundFile* OwnBoundFile() {
  const Layout& layout = OwnLayout();
  return layout.file ? &*layout.file : nullptr;
}

const Item* FindOwnItem(ItemKind kind) {
  const BoundFile* file = OwnBoundFile();
  if (!file) return nullptr;
  for (const Item& item : file->items) {
    if (item.kind == kind) return &item;
  }
  return nullptr;
}

std::string MakeBlock(const std::vector<std::string>& lines, const std::vector<NewItem>& items,
                      uint64_t interpreter_length) {
  std::string block;
  PutLittle(block, lines.size(), 2);
  for (const std::string& line : lines) {
    PutLittle(block, line.size(), 2);
    block += line;
  }
  for (std::size_t i = 0; i < kEmptyRecords; ++i) PutLittle(block, 0, 2);
  for (const NewItem& item : items) {
    PutLittle(block, uint64_t(item.kind), 1);
    PutLittle(block, item.name.size(), 2);
    block += item.name;
    PutLittle(block, item.bytes.size(), 8);
    block += item.bytes;
  }
  PutLittle(block, interpreter_length, 8);
  block += kSignature;
  return block;
}

// The new file is made as any change to a file is (dos::File::CreateHostChange):
// beside the old one under a hidden name, then renamed over it.
bool WriteBoundFile(const std::string& path, const std::string& keep,
                    const std::function<std::string(uint64_t interpreter_length)>& block_for,
                    std::string& error) {
  int own = OwnFd();
  struct stat st {};
  if (own < 0 || fstat(own, &st) != 0) {
    error = "cannot read the running interpreter (" + ErrorText() + ")";
    return false;
  }
  if (SameFile(path, st) || (!keep.empty() && SameFile(path, keep))) {
    error = "will not write over " + path + ": it is " +
            (SameFile(path, st) ? "the interpreter" : "the program");
    return false;
  }
  const BoundFile* carried = OwnBoundFile();
  uint64_t interpreter_length = carried ? carried->interpreter_length : uint64_t(st.st_size);
  dos::File out;
  if (out.CreateHostChange(path) && CopyFd(own, out, interpreter_length) &&
      out.Write(block_for(interpreter_length)) && out.Flush() &&
      fchmod(fileno(out.Raw()), ExecutableMode()) == 0 && out.CommitChange()) {
    return true;
  }
  error = "cannot write " + path + " (" + ErrorText() + ")";
  return false;  // closing the change that was not committed drops it
}

std::optional<std::string> ReadOwnItem(const Item& item, std::string& error) {
  int own = OwnFd();
  std::string bytes = own < 0 ? std::string() : ReadFd(own, item.offset, std::size_t(item.length));
  if (bytes.size() == item.length) return bytes;
  error = "cannot read " + item.name + " from the bound program (" + ErrorText() + ")";
  return std::nullopt;
}

std::optional<std::string> WindowModuleBytes() {
  std::string error;
  if (const Item* carried = FindOwnItem(ItemKind::WindowModule))
    return ReadOwnItem(*carried, error);
  dos::File file;
  std::string bytes;
  if (!file.OpenHostRead(host::ModulePath()) || !file.ReadAll(bytes)) return std::nullopt;
  return bytes;
}

void UseOwnWindowModule() {
  const Item* carried = FindOwnItem(ItemKind::WindowModule);
  if (!carried) return;
  Item item = *carried;
  host::SetModuleSource([item](std::string& error) { return OwnItemPath(item, error); });
}

std::optional<std::string> OwnItemPath(const Item& item, std::string& error) {
  static std::map<uint64_t, std::string> made;  // by the item's offset
  if (auto it = made.find(item.offset); it != made.end()) return it->second;
  auto bytes = ReadOwnItem(item, error);
  if (!bytes) return std::nullopt;
#ifdef __EMSCRIPTEN__
  // The browser build is never a bound file, so it carries no item to load.
  error = "cannot hold " + item.name + " in memory in the browser";
  return std::nullopt;
#else
  int fd = memfd_create(item.name.c_str(), MFD_CLOEXEC);
  if (fd < 0 || !WriteFd(fd, *bytes)) {
    error = "cannot hold " + item.name + " in memory (" + ErrorText() + ")";
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  // The descriptor stays open for the run: the path names it.
  return made[item.offset] = "/proc/self/fd/" + std::to_string(fd);
#endif
}

}  // namespace platform::bound
