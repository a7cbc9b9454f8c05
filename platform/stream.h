// The plain stream: every text the system shows, in order, as UTF-8.
#pragma once

#include <string_view>

namespace platform {

struct Machine;

namespace stream {

void Write(Machine& m, std::string_view cp437);
void NewLine(Machine& m);

}  // namespace stream
}  // namespace platform
