// The rewrites every program line gets before it runs (and every line typed or
// built at run time): short forms of keywords, colour names, continuation lines,
// text macros, labels and comments.
#include "interp/core/preprocess.h"

#include <algorithm>
#include <vector>

#include "common/cp437.h"
#include "interp/core/internal_keys.h"
#include "interp/core/interpreter.h"
#include "interp/expr/string_expression.h"
#include "interp/media/colour_names.h"

namespace interp {
namespace {

// The position of the first apostrophe outside double quotes, or npos.
std::size_t CommentStart(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '\'' && !quoted) return i;
  }
  return std::string_view::npos;
}

bool IsIfThen(std::string_view line) {
  if (!common::EndsWithUpper(line, " THEN")) return false;
  return common::StartsWithUpper(common::TrimLeft(line), "IF");
}

// A line ending in "_" goes on with the next part, no space between.
void JoinContinuations(std::string& line, const NextPart& next_part) {
  while (!line.empty() && line.back() == '_') {
    line.pop_back();
    line += next_part();
  }
}

// The parts of a stored line: the entries after it not joined yet, each emptied.
NextPart StoreParts(Interpreter& in, int index) {
  return [&in, next = index + 1]() mutable {
    std::string part;
    if (next <= in.lines.LastEntry()) part.swap(in.lines.Slot(next));
    ++next;
    return part;
  };
}

// What macros may grow a line and the whole program to. Each DEFINE can double
// every line that holds its name, so without them a few lines fill the memory.
constexpr std::size_t kLongestMacroLine = std::size_t{1} << 20;
constexpr std::size_t kLongestMacroProgram = std::size_t{1} << 24;

// Finds a macro's name in the lines. The library's find compares the whole name at
// every place its first character fits: quick for the usual short names, but a long
// name that nearly fits a long line took minutes. A long name is searched for with a
// prefix table (Knuth, Morris and Pratt), which looks at each character once. Either
// way every kilobyte looked at comes to the checks.
class NameSearch {
 public:
  explicit NameSearch(std::string_view name) : name_(name) {
    if (name_.size() <= kShortName) return;
    fallback_.assign(name_.size(), 0);
    for (std::size_t i = 1, k = 0; i < name_.size(); ++i) {
      while (k > 0 && name_[i] != name_[k]) k = fallback_[k - 1];
      if (name_[i] == name_[k]) ++k;
      fallback_[i] = k;
    }
  }

  // The first place of the name in `text` at or after `from`, or npos.
  std::size_t Find(Interpreter& in, std::string_view text, std::size_t from) const {
    if (name_.empty()) return std::string_view::npos;
    if (name_.size() <= kShortName) {
      std::size_t at = text.find(name_, from);
      std::size_t looked_at =
          (at == std::string_view::npos ? text.size() : at) - std::min(from, text.size());
      for (std::size_t kb = looked_at / 1024; kb > 0; --kb) platform::PassTick(in.machine);
      return at;
    }
    for (std::size_t i = from, k = 0; i < text.size(); ++i) {
      if ((i - from) % 1024 == 1023) platform::PassTick(in.machine);
      while (k > 0 && text[i] != name_[k]) k = fallback_[k - 1];
      if (text[i] == name_[k]) ++k;
      if (k == name_.size()) return i + 1 - k;
    }
    return std::string_view::npos;
  }

  std::size_t size() const { return name_.size(); }

 private:
  // The library's find costs at most this many comparisons a character.
  static constexpr std::size_t kShortName = 64;
  std::string_view name_;
  std::vector<std::size_t> fallback_;  // the longest proper prefix that is a suffix
};

// Every occurrence of the name in `text`, left to right, becomes `value`; false, with
// `text` unchanged, when the result would be longer than `longest`.
bool ReplaceAll(Interpreter& in, std::string& text, const NameSearch& name, std::string_view value,
                std::size_t longest) {
  std::size_t at = name.Find(in, text, 0);
  if (at == std::string::npos) return true;  // most lines: nothing to copy
  std::string out;
  std::size_t from = 0;
  for (; at != std::string::npos; from = at + name.size(), at = name.Find(in, text, from)) {
    out.append(text, from, at - from);
    out += value;
    if (out.size() > longest) return false;
  }
  out.append(text, from);
  if (out.size() > longest) return false;
  text.swap(out);
  return true;
}

std::size_t ProgramLength(const LineStore& store) {
  std::size_t total = 0;
  for (int k = 1; k <= store.line_count; ++k) total += store.At(k).size();
  return total;
}

[[noreturn]] void MacroTooLong(Interpreter& in, const std::string& what, std::size_t limit,
                               int index) {
  LoadRefusal(in, "QMARK: DEFINE makes " + what + " longer than " + std::to_string(limit) +
                      " characters (line " + std::to_string(index) + "). Aborting.");
}

// DEFINE name value: every other line of the program gets the value for the name.
// A line or a program already past its limit may keep its length, not grow.
void ApplyMacro(Interpreter& in, std::string& line, int index) {
  std::string_view body = std::string_view(in.lines.At(index)).substr(7);
  std::size_t space = body.find(' ');
  line.clear();
  // A macro without a value, or without a name, would only destroy text.
  if (space == std::string_view::npos || space == 0) return;
  std::string name(body.substr(0, space));
  std::string value(body.substr(space + 1));
  std::size_t total = ProgramLength(in.lines);
  std::size_t longest_total = std::max(total, kLongestMacroProgram);
  NameSearch search(name);
  for (int k = 1; k <= in.lines.line_count; ++k) {
    platform::PassTick(in.machine);  // a long program and many macros take a while
    if (k == index) continue;
    std::string& entry = in.lines.Slot(k);
    std::size_t before = entry.size();
    if (!ReplaceAll(in, entry, search, value, std::max(before, kLongestMacroLine))) {
      MacroTooLong(in, "line " + std::to_string(k), kLongestMacroLine, index);
    }
    total = total - before + entry.size();
    if (total > longest_total) MacroTooLong(in, "the program", kLongestMacroProgram, index);
  }
}

void DefineLabel(Interpreter& in, std::string& line, int index) {
  LabelTable& t = in.labels;
  ++t.count;
  t.labels.push_back(
      {common::UpperCase(common::Trim(std::string_view(line).substr(8))), index + 1});
  line.clear();
}

}  // namespace

std::string TextOutsideQuotes(std::string_view text) {
  std::string out;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      out += c;
    }
  }
  return out;
}

void StripComment(std::string& line) {
  std::size_t at = CommentStart(line);
  if (at != std::string::npos) line.resize(at);
}

namespace {

// The rewrites of PreprocessLine, with the continuation taken from `next_part`.
void RewriteLine(Interpreter& in, std::string& line, int index, const NextPart& next_part) {
  if (IsIfThen(line)) {
    line.resize(line.size() - 5);
  } else if (common::StartsWithUpper(line, "CYCLE")) {
    line.assign(1, kCycleMarker);
  } else if (common::StartsWithUpper(line, "USE")) {
    RewriteColourName(line);
  }
  JoinContinuations(line, next_part);
  if (common::StartsWithUpper(in.lines.At(index), "DEFINE ")) ApplyMacro(in, line, index);
  const std::string& stored = in.lines.At(index);
  if (std::size_t at = CommentStart(stored); at != std::string::npos) {
    line = stored.substr(0, at);
    std::string& slot = in.lines.Slot(index);
    slot = std::string(common::Trim(slot));
  }
  if (common::StartsWithUpper(line, "HERE IS ")) DefineLabel(in, line, index);
  line = ShortenKeywords(in, line);
}

}  // namespace

void PreprocessLine(Interpreter& in, std::string& line, int index) {
  RewriteLine(in, line, index, StoreParts(in, index));
}

void PreprocessTypedLine(Interpreter& in, std::string& line, const NextPart& next_typed) {
  RewriteLine(in, line, 0, next_typed);
}

namespace {

struct ShortForm {
  std::string_view prefix;
  std::string_view internal;
};

constexpr ShortForm kShortForms[] = {
    {"SAY AT", kKeySayAt},         {"SAY", kKeySay},   {"USE", kKeyUse},
    {"PRETEND TO", kKeyPretendTo}, {"LOOP", kKeyLoop}, {"FILE", kKeyFile},
    {"HOTSPOT", kKeyHotSpot},
};

// SAY ... TO DOS and SAY ... TO FILE become their own statements.
void RewriteSayTarget(std::string& s, std::string_view suffix, std::string_view internal) {
  if (!common::StartsWithExact(s, kKeySay) || !common::EndsWithUpper(s, suffix)) return;
  std::size_t end = s.size() - suffix.size();
  s = std::string(internal) + (end > 3 ? s.substr(3, end - 3) : std::string());
}

}  // namespace

std::string ShortenKeywords(Interpreter& in, std::string_view text) {
  // RESOURCE is done, not rewritten (preprocess.h).
  if (common::StartsWithExact(text, "RESOURCE")) {
    in.resource_file_name = EvaluateStringExpression(in, text.substr(8));
    return std::string();
  }
  std::string s(text);
  if (common::EqualsUpper(s, "GET")) {
    s = "GET";
  } else {
    for (const ShortForm& f : kShortForms) {
      if (common::StartsWithUpper(s, f.prefix)) {
        s = std::string(f.internal) + s.substr(f.prefix.size());
        break;
      }
    }
  }
  RewriteSayTarget(s, " TO DOS", kKeySayToDos);
  RewriteSayTarget(s, " TO FILE", kKeySayToFile);
  return s;
}

}  // namespace interp
