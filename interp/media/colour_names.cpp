/*
 * Compares everything after a line's first three characters, trimmed and upper-cased, with a fixed
 * table of names, and on a whole match rebuilds the line with the number.
 */
#include "interp/media/colour_names.h"

#include <string_view>

#include "common/cp437.h"
#include "common/number_text.h"

namespace interp {
namespace {

struct ColourName {
  std::string_view name;
  int value;
};

// The background search stops by position, so the eight low colours must stay first.
constexpr ColourName kColourNameTable[] = {
    {"BLACK", 0},         {"BLUE", 1},
    {"GREEN", 2},         {"CYAN", 3},
    {"RED", 4},           {"MAGENTA", 5},
    {"BROWN", 6},         {"WHITE", 7},
    {"GREY", 8},          {"BRIGHT BLUE", 9},
    {"BRIGHT GREEN", 10}, {"BRIGHT CYAN", 11},
    {"BRIGHT RED", 12},   {"BRIGHT MAGENTA", 13},
    {"YELLOW", 14},       {"BRIGHT WHITE", 15},
};

// Only the eight low colours can be backgrounds.
constexpr int kBackgroundColours = 8;

}  // namespace

void RewriteColourName(std::string& line) {
  // The three characters are dropped unchecked; a shorter line would make substr throw.
  std::string rest = common::UpperCase(common::Trim(std::string_view(line).substr(3)));
  std::string_view r = rest;
  if (r.substr(0, 10) == "BACKGROUND") {
    for (int i = 0; i < kBackgroundColours; ++i) {
      if (r == std::string("BACKGROUND ") + std::string(kColourNameTable[i].name)) {
        line = "USE BACKGROUND" + common::NumberText(float(kColourNameTable[i].value));
        return;
      }
    }
    // BACKGROUND YELLOW ends here unchanged, as entry 14 lies past the eight searched.
    return;
  }
  for (const ColourName& c : kColourNameTable) {
    if (r == c.name) {
      line = "USE" + common::NumberText(float(c.value));
      return;
    }
  }
}

}  // namespace interp
