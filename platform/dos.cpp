// DOS names reach the host through one mapping: the drive letter is dropped, `\` and
// `/` both separate components, and each component is looked up in its directory
// without regard to case. An exact spelling wins; among case variants the first in
// byte order is taken, so the result does not depend on the order of the directory.
// Names are code page 437 on the DOS side and UTF-8 on the host.
#include "platform/dos.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/charset.h"

namespace platform::dos {
namespace {

struct SplitName {
  bool from_root = false;
  std::vector<std::string> components;  // host spelling (UTF-8)
};

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

SplitName Split(std::string_view dos_name) {
  if (dos_name.size() >= 2 && dos_name[1] == ':' && IsLetter(dos_name[0]))
    dos_name.remove_prefix(2);
  SplitName name;
  name.from_root = !dos_name.empty() && IsSeparator(dos_name.front());
  std::size_t start = 0;
  for (std::size_t i = 0; i <= dos_name.size(); ++i) {
    if (i < dos_name.size() && !IsSeparator(dos_name[i])) continue;
    if (i > start)
      name.components.push_back(charset::Utf8FromCp437(dos_name.substr(start, i - start)));
    start = i + 1;
  }
  return name;
}

std::string Join(const std::string& dir, const std::string& component) {
  if (dir.empty()) return component;
  if (dir == "/") return "/" + component;
  return dir + "/" + component;
}

std::string Listable(const std::string& dir) {
  return dir.empty() ? "." : dir;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

char Fold(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// The entry of `dir` that `component` names, as the host spells it.
std::optional<std::string> MatchIn(const std::string& dir, const std::string& component) {
  std::string exact = Join(dir, component);
  if (component == "." || component == ".." || Exists(exact)) return exact;
  std::error_code ec;
  std::optional<std::string> best;
  for (const auto& entry : std::filesystem::directory_iterator(Listable(dir), ec)) {
    std::string name = entry.path().filename().string();
    if (FoldedEqual(name, component) && (!best || name < *best)) best = name;
  }
  if (!best) return std::nullopt;
  return Join(dir, *best);
}

std::string Start(const SplitName& name) {
  return name.from_root ? "/" : "";
}

// Resolves the first `count` components; nothing when one of them does not exist.
std::optional<std::string> Resolve(const SplitName& name, std::size_t count) {
  std::string path = Start(name);
  for (std::size_t i = 0; i < count; ++i) {
    auto next = MatchIn(path, name.components[i]);
    if (!next) return std::nullopt;
    path = *next;
  }
  return path;
}

// DOS masks: `*` any run, `?` one character, letters in either case. A mask that
// ends in ".*" also takes a name with no extension at all, as "*.*" takes every file.
bool GlobMatches(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  if (GlobMatches(mask, name)) return true;
  return mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
         GlobMatches(mask.substr(0, mask.size() - 2), name);
}

}  // namespace

std::optional<std::string> FindExisting(std::string_view dos_name) {
  SplitName name = Split(dos_name);
  if (name.components.empty()) {
    if (name.from_root) return std::string("/");
    return std::nullopt;
  }
  return Resolve(name, name.components.size());
}

std::string PathForCreate(std::string_view dos_name) {
  SplitName name = Split(dos_name);
  if (name.components.empty()) return name.from_root ? "/" : "";
  std::string path = Start(name);
  bool resolving = true;
  for (const std::string& component : name.components) {
    std::optional<std::string> found;
    if (resolving) found = MatchIn(path, component);
    resolving = found.has_value();
    path = found ? *found : Join(path, component);
  }
  return path;
}

bool AnyFileMatches(std::string_view dos_pattern) {
  SplitName name = Split(dos_pattern);
  if (name.components.empty()) return false;
  auto dir = Resolve(name, name.components.size() - 1);
  if (!dir) return false;
  std::string mask = charset::Cp437FromUtf8(name.components.back());
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Listable(*dir), ec)) {
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec)) continue;
    if (MaskMatches(mask, charset::Cp437FromUtf8(entry.path().filename().string()))) return true;
  }
  return false;
}

bool DeleteFile(std::string_view dos_name) {
  auto path = FindExisting(dos_name);
  return path && unlink(path->c_str()) == 0;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    f_ = other.f_;
    change_path_ = std::move(other.change_path_);
    target_path_ = std::move(other.target_path_);
    other.f_ = nullptr;
  }
  return *this;
}

bool File::OpenRead(std::string_view dos_name) {
  Close();
  auto path = FindExisting(dos_name);
  if (!path || IsDirectory(*path)) return false;
  f_ = std::fopen(path->c_str(), "rb");
  return f_ != nullptr;
}

bool File::OpenWrite(std::string_view dos_name) {
  Close();
  std::string path = PathForCreate(dos_name);
  if (path.empty()) return false;
  f_ = std::fopen(path.c_str(), "wb");
  return f_ != nullptr;
}

bool File::OpenAppend(std::string_view dos_name) {
  Close();
  std::string path = PathForCreate(dos_name);
  if (path.empty()) return false;
  f_ = std::fopen(path.c_str(), "ab");
  return f_ != nullptr;
}

bool File::OpenReadWrite(std::string_view dos_name) {
  Close();
  auto path = FindExisting(dos_name);
  if (!path || IsDirectory(*path)) return false;
  f_ = std::fopen(path->c_str(), "r+b");
  return f_ != nullptr;
}

bool File::CreateReadWrite(std::string_view dos_name) {
  Close();
  std::string path = PathForCreate(dos_name);
  if (path.empty()) return false;
  f_ = std::fopen(path.c_str(), "w+b");
  return f_ != nullptr;
}

void File::Close() {
  if (!f_) return;
  std::fclose(f_);
  f_ = nullptr;
  if (change_path_.empty()) return;
  unlink(change_path_.c_str());  // a change that was not committed leaves no trace
  change_path_.clear();
  target_path_.clear();
}

bool File::ReadLine(std::string& line) {
  line.clear();
  if (!f_) return false;
  bool any = false;
  for (int c; (c = std::getc(f_)) != EOF;) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      int next = std::getc(f_);
      if (next != '\n' && next != EOF) std::ungetc(next, f_);
      return true;
    }
    line += char(c);
  }
  return any;
}

bool File::AtEnd() {
  if (!f_) return true;
  int c = std::getc(f_);
  if (c == EOF) return true;
  std::ungetc(c, f_);
  return false;
}

bool File::Write(std::string_view bytes) {
  return f_ && std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size();
}

bool File::ReadAll(std::string& bytes) {
  if (!f_) return false;
  bytes.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f_)) > 0) bytes.append(buffer, n);
  return !std::ferror(f_);
}

bool File::Flush() { return f_ && std::fflush(f_) == 0; }

// Every positioned call seeks first, which is also what stdio asks for between a
// read and a write on the same stream.
std::size_t File::ReadAt(int64_t position, void* out, std::size_t count) {
  if (!f_ || position < 0 || fseeko(f_, off_t(position), SEEK_SET) != 0) return 0;
  std::size_t n = std::fread(out, 1, count, f_);
  std::clearerr(f_);
  return n;
}

bool File::WriteAt(int64_t position, std::string_view bytes) {
  if (!f_ || position < 0 || fseeko(f_, off_t(position), SEEK_SET) != 0) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size() && std::fflush(f_) == 0;
}

std::optional<int64_t> File::Length() {
  if (!f_) return std::nullopt;
  off_t here = ftello(f_);
  if (here < 0 || fseeko(f_, 0, SEEK_END) != 0) return std::nullopt;
  off_t end = ftello(f_);
  if (fseeko(f_, here, SEEK_SET) != 0 || end < 0) return std::nullopt;
  return int64_t(end);
}

std::string LastErrorText() { return std::strerror(errno); }

}  // namespace platform::dos
