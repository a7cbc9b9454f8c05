/*
 * Issues rising version numbers from 1, and renews the store's whenever a caller asks for an entry
 * to write.
 */
#include "interp/core/line_store.h"

namespace interp {

uint64_t NewTextVersion() {
  static uint64_t last = 0;
  return ++last;
}

std::string& LineStore::Slot(int index) {
  version = NewTextVersion();
  if (std::size_t(index) >= entries.size()) entries.resize(std::size_t(index) + 1);
  if (index > last_entry) last_entry = index;
  return entries[std::size_t(index)];
}

}  // namespace interp
