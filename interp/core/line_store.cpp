#include "interp/core/line_store.h"

namespace interp {

std::string& LineStore::Slot(int index) {
  if (index >= int(entries.size())) entries.resize(std::size_t(index) + 1);
  return entries[std::size_t(index)];
}

}  // namespace interp
