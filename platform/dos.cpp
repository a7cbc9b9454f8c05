// DOS names reach the host through one mapping: the drive letter is dropped, `\` and
// `/` both separate components, and each component is looked up in its directory
// without regard to case. An exact spelling wins, then the spelling the user typed on
// the command line; among other case variants the first in byte order is taken, so the
// result does not depend on the order of the directory.
// Names are code page 437 on the DOS side and UTF-8 on the host; a host character
// that the code page lacks shows as "?" and is matched by that "?".
#include "platform/dos.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/host.h"
#include "platform/bound_file.h"
#include "platform/charset.h"

namespace platform::dos {
namespace {

struct SplitName {
  bool from_root = false;
  std::vector<std::string> components;      // host spelling (UTF-8)
  std::vector<std::string> dos_components;  // as the program spelt them (code page 437)
};

// ConfineTo's folder, absolute and without "." or ".." components; empty: none.
std::filesystem::path confinement;

// Lexically: the folders a harness confines a run to hold no links that lead out.
bool Inside(const std::string& host_path) {
  if (confinement.empty()) return true;
  std::error_code ec;
  auto path = std::filesystem::absolute(host_path.empty() ? "." : host_path, ec).lexically_normal();
  if (ec) return false;
  return std::mismatch(confinement.begin(), confinement.end(), path.begin(), path.end()).first ==
         confinement.end();
}

std::optional<std::string> InsideOnly(std::optional<std::string> host_path) {
  if (host_path && !Inside(*host_path)) return std::nullopt;
  return host_path;
}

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
    if (i > start) {
      std::string_view component = dos_name.substr(start, i - start);
      name.components.push_back(charset::Utf8FromCp437(component));
      name.dos_components.emplace_back(component);
    }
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

// Letter case as DOS ignores it: a to z and the accented letters that the code page
// has in both cases, so a name upper-cased by the editor still finds the file.
char Fold(char c) {
  return char(charset::CapitalOf(uint8_t(c)));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// A host name as DOS shows it: code page 437, with "?" for each character the code
// page lacks and each byte that is not UTF-8. `whole` tells whether none was replaced.
std::string DosForm(std::string_view host_name, bool& whole) {
  std::string out;
  whole = true;
  for (std::size_t pos = 0; pos < host_name.size();) {
    char32_t ch = 0;
    std::size_t length = charset::Utf8SequenceAt(host_name, pos, ch);
    int code = length ? charset::Cp437Of(ch) : -1;
    if (code <= 0) {
      out += '?';
      whole = false;
    } else {
      out += char(code);
    }
    pos += length ? length : 1;
  }
  return out;
}

std::string DosForm(std::string_view host_name) {
  bool whole = true;
  return DosForm(host_name, whole);
}

// AddTypedSpelling's names.
std::vector<SplitName> typed_spellings;

bool SameButForCase(const SplitName& a, const SplitName& b) {
  return a.from_root == b.from_root &&
         std::equal(a.dos_components.begin(), a.dos_components.end(), b.dos_components.begin(),
                    b.dos_components.end(), FoldedEqual);
}

const SplitName* TypedSpellingOf(const SplitName& name) {
  for (const SplitName& typed : typed_spellings) {
    if (SameButForCase(typed, name)) return &typed;
  }
  return nullptr;
}

// The entry of `dir` that `component` (`dos_component` in code page 437) names, as
// the host spells it. The exact spelling wins, then the one typed on the command
// line (`typed`, when given), then a name that differs only in letter case, then one
// whose characters outside the code page stand as "?"; among equals the first in byte
// order.
std::optional<std::string> MatchIn(const std::string& dir, const std::string& component,
                                   const std::string& dos_component,
                                   const std::string* typed = nullptr) {
  std::string exact = Join(dir, component);
  if (component == "." || component == ".." || Exists(exact)) return exact;
  if (typed) {
    if (std::string spelt = Join(dir, *typed); Exists(spelt)) return spelt;
  }
  std::optional<std::string> best;
  bool best_whole = false;
  // Every program opened by a path in upper case (the DOS way) passes here for each
  // folder of the path, and folders such as /tmp hold many entries: the entries are
  // read plainly, and a printable ASCII name is its own DOS form.
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(Listable(dir).c_str()), closedir);
  if (!listing) return std::nullopt;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool whole = true;
    bool plain =
        std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (!(plain ? FoldedEqual(name, dos_component)
                : FoldedEqual(DosForm(name, whole), dos_component))) {
      continue;
    }
    if (!best || (whole && !best_whole) || (whole == best_whole && name < *best)) {
      best = std::string(name);
      best_whole = whole;
    }
  }
  if (!best) return std::nullopt;
  return Join(dir, *best);
}

std::string Start(const SplitName& name) {
  return name.from_root ? "/" : "";
}

// Resolves the first `count` components; nothing when one of them does not exist.
std::optional<std::string> Resolve(const SplitName& name, std::size_t count) {
  const SplitName* typed = TypedSpellingOf(name);
  std::string path = Start(name);
  for (std::size_t i = 0; i < count; ++i) {
    auto next = MatchIn(path, name.components[i], name.dos_components[i],
                        typed ? &typed->components[i] : nullptr);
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

void ConfineTo(const std::string& host_folder) {
  confinement.clear();
  if (host_folder.empty()) return;
  confinement = std::filesystem::absolute(host_folder).lexically_normal();
  if (!confinement.has_filename()) confinement = confinement.parent_path();
}

bool Confined() {
  return !confinement.empty();
}

std::optional<std::string> FindExisting(std::string_view dos_name) {
  SplitName name = Split(dos_name);
  if (name.components.empty()) {
    if (name.from_root) return InsideOnly(std::string("/"));
    return std::nullopt;
  }
  return InsideOnly(Resolve(name, name.components.size()));
}

void AddTypedSpelling(std::string_view dos_name) {
  SplitName name = Split(dos_name);
  if (!name.components.empty()) typed_spellings.push_back(std::move(name));
}

std::string PathForCreate(std::string_view dos_name) {
  SplitName name = Split(dos_name);
  if (name.components.empty()) return name.from_root && Inside("/") ? "/" : "";
  std::string path = Start(name);
  bool resolving = true;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    std::optional<std::string> found;
    if (resolving) found = MatchIn(path, name.components[i], name.dos_components[i]);
    resolving = found.has_value();
    path = found ? *found : Join(path, name.components[i]);
  }
  return Inside(path) ? path : "";
}

bool AnyFileMatches(std::string_view dos_pattern) {
  SplitName name = Split(dos_pattern);
  if (name.components.empty()) return false;
  auto dir = InsideOnly(Resolve(name, name.components.size() - 1));
  if (!dir) return false;
  const std::string& mask = name.dos_components.back();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Listable(*dir), ec)) {
    std::error_code type_ec;
    if (!entry.is_regular_file(type_ec)) continue;
    if (MaskMatches(mask, DosForm(entry.path().filename().string()))) return true;
  }
  return false;
}

namespace {

bool EndsInDirectory(std::string_view dos_spec) {
  return dos_spec.empty() || IsSeparator(dos_spec.back()) ||
         (dos_spec.size() == 2 && dos_spec[1] == ':' && IsLetter(dos_spec[0]));
}

// The DOS attribute of a host entry, or nothing for what DOS has no word for
// (devices, sockets, dangling links).
std::optional<uint8_t> AttributeOf(const std::filesystem::directory_entry& entry,
                                   const std::string& name) {
  std::error_code ec;
  uint8_t hidden = name.starts_with('.') ? kAttributeHidden : 0;
  if (entry.is_directory(ec)) return uint8_t(kAttributeDirectory | hidden);
  if (entry.is_regular_file(ec)) return uint8_t(kAttributeArchive | hidden);
  return std::nullopt;
}

// As DOS searches: normal files always, entries with the hidden, system or directory
// bit only when the search asks for each of them.
bool Wanted(uint8_t attribute, uint8_t asked) {
  constexpr uint8_t kSpecial = kAttributeHidden | kAttributeSystem | kAttributeDirectory;
  return (attribute & kSpecial & ~asked) == 0;
}

int ErrorOf(const std::error_code& ec) {
  if (ec == std::errc::permission_denied) return kErrorAccessDenied;
  return kErrorPathNotFound;
}

}  // namespace

int FindFirst(DirectorySearch& search, std::string_view dos_spec, uint8_t attributes,
              FoundEntry& found) {
  search = {};
  SplitName name = Split(dos_spec);
  std::string mask = "*.*";
  if (!EndsInDirectory(dos_spec)) {
    mask = name.dos_components.back();
    name.components.pop_back();
    name.dos_components.pop_back();
  }
  auto dir = InsideOnly(Resolve(name, name.components.size()));
  if (!dir || !IsDirectory(Listable(*dir))) return kErrorPathNotFound;
  std::error_code ec;
  std::filesystem::directory_iterator entries(Listable(*dir), ec);
  if (ec) return ErrorOf(ec);
  for (const auto& entry : entries) {
    std::string host_name = entry.path().filename().string();
    auto attribute = AttributeOf(entry, host_name);
    if (!attribute || !Wanted(*attribute, attributes)) continue;
    std::string shown = DosForm(host_name);
    if (MaskMatches(mask, shown)) search.entries.push_back({std::move(shown), *attribute});
  }
  // Host directories have no order of their own; byte order makes every listing the same.
  std::sort(search.entries.begin(), search.entries.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return FindNext(search, found);
}

int FindNext(DirectorySearch& search, FoundEntry& found) {
  if (search.next >= search.entries.size()) return kErrorNoMoreFiles;
  found = search.entries[search.next++];
  return 0;
}

std::string CurrentDirectory() {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  std::string dos = "C:\\";
  if (ec) return dos;
  bool first = true;
  for (const auto& part : here.relative_path()) {
    if (part.empty()) continue;
    if (!first) dos += '\\';
    dos += DosForm(part.string());
    first = false;
  }
  return dos;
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

bool File::OpenHostRead(const std::string& host_path) {
  Close();
  if (IsDirectory(host_path)) return false;
  f_ = std::fopen(host_path.c_str(), "rb");
  return f_ != nullptr;
}

bool File::OpenBoundResource(std::string_view dos_name) {
  Close();
  const bound::Item* item = bound::FindOwnItem(bound::ItemKind::ResourceFile);
  if (!item || !FoldedEqual(item->name, dos_name)) return false;
  std::string error;
  auto path = bound::OwnItemPath(*item, error);
  if (!path) host::Diagnostic(error);
  f_ = path ? std::fopen(path->c_str(), "rb") : nullptr;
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

bool File::ReadLine(std::string& line, std::size_t longest) {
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
    if (line.size() < longest) line += char(c);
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
  // Small: stdio reads ahead anyway, and each untouched page of stack is a fault.
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f_)) > 0) bytes.append(buffer, n);
  return !std::ferror(f_);
}

bool File::Flush() {
  return f_ && std::fflush(f_) == 0;
}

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

std::string LastErrorText() {
  return std::strerror(errno);
}

}  // namespace platform::dos
