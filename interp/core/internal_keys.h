// The three-letter keys the loader writes in place of a statement's keywords
// (ShortenKeywords), which the dispatch table and the line plans then test. Other
// statements keep their own words, of which the table tests three letters or more.
#pragma once

#include <string_view>

namespace interp {

constexpr std::string_view kKeySay = "SAY";
constexpr std::string_view kKeySayAt = "SAT";
constexpr std::string_view kKeySayToFile = "STF";
constexpr std::string_view kKeySayToDos = "SHL";
constexpr std::string_view kKeyUse = "USE";
constexpr std::string_view kKeyPretendTo = "SUB";
constexpr std::string_view kKeyLoop = "LOP";
constexpr std::string_view kKeyFile = "FIL";
constexpr std::string_view kKeyHotSpot = "HOT";

// A CYCLE line becomes this one byte, which no typed statement starts with.
constexpr char kCycleMarker = char(254);

}  // namespace interp
