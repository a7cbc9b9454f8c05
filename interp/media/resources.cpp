#include "interp/media/resources.h"

#include "common/number_text.h"
#include "common/resource_file.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"

namespace interp {

// A bound program reads the resource file bound into it when the current folder has
// none of that name.
std::optional<std::string> ReadResource(Interpreter& in, float number) {
  common::ResourceFile file;
  const std::string& name = in.resource_file_name;
  if (name.empty() || !(file.OpenRead(name) || file.OpenBound(name))) {
    ReportError(in, kErrorBadResourceFile, in.current_line);
    return std::nullopt;
  }
  common::ResourceHeader header = file.ReadHeader();
  if (!common::IsResourceFile(header)) {
    ReportError(in, kErrorBadResourceFile, in.current_line);
    return std::nullopt;
  }
  common::ResourceEntry entry = file.ReadEntry(header, common::RoundToInt(number));
  return file.ReadData(entry);
}

}  // namespace interp
