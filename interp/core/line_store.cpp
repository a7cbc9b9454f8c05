#include "interp/core/line_store.h"

namespace interp {

const std::string& LineStore::At(int index) const {
  static const std::string kEmpty;
  if (index < 0 || index >= int(entries.size())) return kEmpty;
  return entries[std::size_t(index)];
}

std::string& LineStore::Slot(int index) {
  if (index >= int(entries.size())) entries.resize(std::size_t(index) + 1);
  return entries[std::size_t(index)];
}

}  // namespace interp
