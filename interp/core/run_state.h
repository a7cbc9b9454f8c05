// The run-wide settings and the small tables of the executor and its statements.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace interp {

// Mode settings from the command line.
struct Settings {
  int trace_mode = 0;
  int silent_mode = 0;
  int ignore_all_errors = 0;
  int ide_mode = 0;
  int bound_program_mode = 0;
  int immediate_mode_flag = 0;
  std::string command_tail;  // the DOS command tail as given, leading blanks removed
};

struct HowToContext {
  int in_how_to = 0;
  int how_to_number = 0;
  int how_to_line = 0;
  // The one saved caller of a call made from inside a body.
  int saved = 0;
  int saved_number = 0;
  int saved_row = 0;
};

struct WhenTable {
  static constexpr int kFieldLength = 70;
  struct Handler {
    std::string condition;  // 70 characters, space padded
    std::string action;     // 70 characters, space padded
  };
  std::vector<Handler> handlers = std::vector<Handler>(1);  // entries 1 .. count
  int count = 0;
};

struct WordList {
  std::vector<std::string> words = std::vector<std::string>(16);  // entries 1 .. count
};

struct HotSpotTable {
  struct Spot {
    int16_t top = 0, bottom = 0, left = 0, right = 0;
  };
  static constexpr int kMaxSpots = 20;      // more are not kept: only twenty can be asked about
  std::array<Spot, kMaxSpots + 1> spots{};  // entries 1 .. kMaxSpots
  int count = 0;
};

}  // namespace interp
