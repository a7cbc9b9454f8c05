/*
 * Scans a program's lines and cuts the resource file name out by position alone, whatever the
 * enclosing characters are.
 */
#include "resedit/editor/resource_line.h"

#include "common/cp437.h"

namespace resedit {

std::string ResourceNameOfLine(std::string_view line) {
  if (!common::StartsWithUpper(line, "RESOURCE")) return {};
  std::string_view rest = common::TrimLeft(line.substr(8));
  if (rest.size() < 2) return {};  // nothing between a first and a last character
  return std::string(rest.substr(1, rest.size() - 2));
}

std::string FindResourceFileName(const std::vector<std::string>& program_lines) {
  std::string name;
  for (const std::string& line : program_lines) {
    // A later RESOURCE line with fewer than two characters after it sets the name back to empty.
    if (common::StartsWithUpper(line, "RESOURCE")) name = ResourceNameOfLine(line);
  }
  return name;
}

}  // namespace resedit
