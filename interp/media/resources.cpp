#include "interp/media/resources.h"
#include "interp/diag/error_numbers.h"

#include "common/number_text.h"
#include "common/resource_file.h"
#include "interp/core/interpreter.h"

namespace interp {
namespace {

}  // namespace

std::optional<std::string> ReadResource(Interpreter& in, float number) {
  common::ResourceFile file;
  if (in.resource_file_name.empty() || !file.OpenRead(in.resource_file_name)) {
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
