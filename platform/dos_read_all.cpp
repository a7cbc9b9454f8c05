/*
 * Collects an open file's remaining bytes in blocks; ferror then tells a failed read from the end.
 */
#include "platform/dos.h"

namespace platform::dos {

bool File::ReadAll(std::string& bytes) {
  if (!f_) return false;
  bytes.clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f_)) > 0) bytes.append(buffer, n);
  return !std::ferror(f_);
}

}  // namespace platform::dos
