// The colour names a USE line may give, rewritten to their numbers at load.
#pragma once

#include <string>

namespace interp {

// USE YELLOW becomes USE 14, USE BACKGROUND BLUE becomes USE BACKGROUND 1; a line
// that names no colour stays as it is.
void RewriteColourName(std::string& line);

}  // namespace interp
