// DOS file names on the host: `\` or `/` separators, an optional drive letter,
// letter case ignored when matching what exists (an exact match wins), and
// `*` / `?` masks. New files get the name as the program spelt it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::dos {

// Confines every name to the host folder `host_folder` and what lies below it: a name
// that leads elsewhere (from the root, or up through "..") names nothing, so nothing
// outside can be read, listed, made or changed, and no command runs in the host's
// shell (it could reach anything). For harnesses that feed the system arbitrary
// input; an empty folder lifts the confinement.
void ConfineTo(const std::string& host_folder);
bool Confined();

// The host path of an existing file or directory, or nothing.
std::optional<std::string> FindExisting(std::string_view dos_name);

// A name the user typed on the host's command line (code page 437, in its own letter
// case). A name that differs from it only in letter case takes that spelling when it
// exists, without a search of every folder on the way (/tmp may hold thousands of
// entries); the program's own exact spelling still wins.
void AddTypedSpelling(std::string_view dos_name);

// The host path to create a file under: existing components matched as above,
// the rest as spelt.
std::string PathForCreate(std::string_view dos_name);

// True when a normal file matches the name or mask.
bool AnyFileMatches(std::string_view dos_pattern);

// Attribute bits of directory entries, and the errors of the directory search.
constexpr uint8_t kAttributeHidden = 0x02, kAttributeSystem = 0x04;
constexpr uint8_t kAttributeDirectory = 0x10, kAttributeArchive = 0x20;
constexpr int kErrorPathNotFound = 3, kErrorAccessDenied = 5, kErrorNoMoreFiles = 18;

struct FoundEntry {
  std::string name;  // code page 437; a character it lacks shows as "?"
  uint8_t attribute = 0;
};

// A directory search between find-first and find-next.
struct DirectorySearch {
  std::vector<FoundEntry> entries;
  std::size_t next = 0;
};

// Find-first: the entries that `dos_spec` matches, a path ending in a mask (`*`, `?`,
// letter case ignored; a path ending in "\" searches "*.*"). Normal files always;
// hidden entries (host names beginning with ".") and directories only when
// `attributes` has their bits; "." and ".." never. The entries come in byte order.
// Returns 0 with the first in `found`, kErrorNoMoreFiles when none matches,
// kErrorPathNotFound (or kErrorAccessDenied) when the directory cannot be searched.
int FindFirst(DirectorySearch& search, std::string_view dos_spec, uint8_t attributes,
              FoundEntry& found);
// Find-next: 0 with the next entry in `found`, or kErrorNoMoreFiles.
int FindNext(DirectorySearch& search, FoundEntry& found);

// The current directory of the current drive: "C:\" and its components joined with
// "\" (the host's root is the drive's root).
std::string CurrentDirectory();

bool DeleteFile(std::string_view dos_name);

// Why the last file operation failed, in words ("No space left on device").
std::string LastErrorText();

// A DOS file handle, closed when destroyed.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept
      : f_(other.f_),
        change_path_(std::move(other.change_path_)),
        target_path_(std::move(other.target_path_)) {
    other.f_ = nullptr;
  }
  File& operator=(File&& other) noexcept;
  ~File() { Close(); }

  bool OpenRead(std::string_view dos_name);         // existing file
  bool OpenHostRead(const std::string& host_path);  // the same, named by its host path
  bool OpenWrite(std::string_view dos_name);        // new, empty file
  bool OpenAppend(std::string_view dos_name);
  bool OpenReadWrite(std::string_view dos_name);    // existing file, kept as it is
  bool CreateReadWrite(std::string_view dos_name);  // new, empty file
  // The copy of the resource file `dos_name` (letter case ignored) that the running
  // program carries bound into it, for reading.
  bool OpenBoundResource(std::string_view dos_name);
  // A change made whole or not at all: OpenChange opens a copy of the existing file,
  // CreateChange a new, empty file, beside it under a hidden temporary name; nothing
  // under `dos_name` changes until CommitChange flushes the copy to the disk and
  // renames it over the file (and closes it). Closing a change that was not
  // committed drops it.
  bool OpenChange(std::string_view dos_name);
  bool CreateChange(std::string_view dos_name);
  // The same for a new file named by its host path (what --bind writes).
  bool CreateHostChange(std::string host_path);
  bool CommitChange();
  void Close();
  bool IsOpen() const { return f_ != nullptr; }

  // Reads one text line ending at CR (an LF after it is skipped) or LF; false at the end.
  // Past `longest` bytes the rest of the line is read but not kept.
  bool ReadLine(std::string& line, std::size_t longest = std::string::npos);
  bool AtEnd();
  // Reads everything from the current position to the end.
  bool ReadAll(std::string& bytes);
  bool Write(std::string_view bytes);
  bool Flush();

  // Positioned access, for files of records. ReadAt gives the bytes that exist from
  // `position` on, at most `count` (none at a negative position). WriteAt extends the
  // file as needed (bytes never written read as 0) and has flushed when it returns.
  std::size_t ReadAt(int64_t position, void* out, std::size_t count);
  bool WriteAt(int64_t position, std::string_view bytes);
  // The file's length in bytes; the current position is kept.
  std::optional<int64_t> Length();

  std::FILE* Raw() { return f_; }

 private:
  bool BeginChange(std::string target, bool copy);

  std::FILE* f_ = nullptr;
  std::string change_path_;  // the temporary a change is made in, while one is open
  std::string target_path_;  // the file it will replace
};

// Removes the temporary that a change to `dos_name` left when its process was killed.
void RemoveStaleChange(std::string_view dos_name);

}  // namespace platform::dos
