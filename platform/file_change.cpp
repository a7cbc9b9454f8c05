// Changes that reach the disk whole or not at all. The change is made on a copy in
// the same folder (so the rename stays on one file system), flushed to the disk,
// then renamed over the file: a process killed at any moment leaves the file as it
// was before the change or as it is after it, never torn.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"

namespace platform::dos {
namespace {

// ".NAME.partial" beside NAME: hidden, and found again from the name alone.
std::string ChangePathFor(const std::string& target) {
  std::size_t slash = target.rfind('/');
  std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, name) + "." + target.substr(name) + ".partial";
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool CopyInto(std::FILE* from, std::FILE* to) {
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, from)) > 0) {
    if (std::fwrite(buffer, 1, n, to) != n) return false;
  }
  return !std::ferror(from);
}

// The rename itself is only durable once the folder's entry is on the disk too.
void SyncFolder(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool File::BeginChange(std::string target, bool copy) {
  Close();
  if (target.empty()) return false;
  std::string change = ChangePathFor(target);
  std::FILE* f = std::fopen(change.c_str(), "w+b");
  if (!f) return false;
  bool ready = true;
  if (copy) {
    std::FILE* original = std::fopen(target.c_str(), "rb");
    struct stat info {};
    ready = original && fstat(fileno(original), &info) == 0 && CopyInto(original, f) &&
            fchmod(fileno(f), info.st_mode & 07777) == 0;
    if (original) std::fclose(original);
  }
  if (!ready) {
    std::fclose(f);
    unlink(change.c_str());
    return false;
  }
  f_ = f;
  change_path_ = std::move(change);
  target_path_ = std::move(target);
  return true;
}

// The change replaces the file a link leads to, not the link, and a file that may
// not be written stays as it is, as it would for a write in place.
bool File::OpenChange(std::string_view dos_name) {
  auto path = FindExisting(dos_name);
  struct stat info {};
  if (!path || stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (access(path->c_str(), W_OK) != 0) return false;
  char* real = realpath(path->c_str(), nullptr);
  if (!real) return false;
  std::string target = real;
  std::free(real);
  return BeginChange(std::move(target), true);
}

bool File::CreateChange(std::string_view dos_name) {
  return BeginChange(PathForCreate(dos_name), false);
}

bool File::CreateHostChange(std::string host_path) {
  return BeginChange(std::move(host_path), false);
}

bool File::CommitChange() {
  if (!f_ || change_path_.empty()) return false;
  bool written = std::fflush(f_) == 0 && fsync(fileno(f_)) == 0;
  written = std::fclose(f_) == 0 && written;
  f_ = nullptr;
  std::string change = std::move(change_path_), target = std::move(target_path_);
  change_path_.clear();
  target_path_.clear();
  if (!written || std::rename(change.c_str(), target.c_str()) != 0) {
    int why = errno;  // LastErrorText tells the failure, not the clean-up
    unlink(change.c_str());
    errno = why;
    return false;
  }
  SyncFolder(target);
  return true;
}

void RemoveStaleChange(std::string_view dos_name) {
  std::string target = PathForCreate(dos_name);
  if (!target.empty()) unlink(ChangePathFor(target).c_str());
}

}  // namespace platform::dos
