// DOS file names on the host: `\` or `/` separators, an optional drive letter,
// letter case ignored when matching what exists (an exact match wins), and
// `*` / `?` masks. New files get the name as the program spelt it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

// The host path of an existing file or directory, or nothing.
std::optional<std::string> FindExisting(std::string_view dos_name);

// The host path to create a file under: existing components matched as above,
// the rest as spelt.
std::string PathForCreate(std::string_view dos_name);

// True when a normal file matches the name or mask.
bool AnyFileMatches(std::string_view dos_pattern);

bool DeleteFile(std::string_view dos_name);

// Why the last file operation failed, in words ("No space left on device").
std::string LastErrorText();

// A DOS file handle, closed when destroyed.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : f_(other.f_) { other.f_ = nullptr; }
  File& operator=(File&& other) noexcept;
  ~File() { Close(); }

  bool OpenRead(std::string_view dos_name);    // existing file
  bool OpenWrite(std::string_view dos_name);   // new, empty file
  bool OpenAppend(std::string_view dos_name);
  void Close();
  bool IsOpen() const { return f_ != nullptr; }

  // Reads one text line ending at CR (an LF after it is skipped) or LF; false at the end.
  bool ReadLine(std::string& line);
  bool AtEnd();
  // Reads everything from the current position to the end.
  bool ReadAll(std::string& bytes);
  bool Write(std::string_view bytes);
  bool Flush();
  std::FILE* Raw() { return f_; }

 private:
  std::FILE* f_ = nullptr;
};

}  // namespace platform::dos
