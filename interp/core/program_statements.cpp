// HOTSPOT, LAUNCH and SAY ... TO DOS.
#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/core/startup.h"
#include "interp/core/statements.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/media/display.h"
#include "platform/shell.h"

namespace interp {
namespace {

int16_t Rounded(Interpreter& in, std::string_view text) {
  return common::RoundToInt16(EvaluateNumericExpression(in, text));
}

// Reads "(a, b)" at the start of `r` into a and b; returns the rest, or nothing when
// the pair is not there.
std::optional<std::string_view> ReadPair(Interpreter& in, std::string_view r, int16_t& a,
                                         int16_t& b) {
  if (r.empty() || r[0] != '(' || r.find(',') == std::string_view::npos) return std::nullopt;
  r.remove_prefix(1);
  std::size_t comma = r.find(',');
  a = Rounded(in, r.substr(0, comma));
  std::string_view after = r.substr(comma + 1);
  std::size_t close = after.find(')');
  b = Rounded(in, after.substr(0, close));
  return close == std::string_view::npos ? std::string_view() : after.substr(close + 1);
}

}  // namespace

// HOTSPOT [word] (top, left) TO (bottom, right)
void HotSpotStatement(Interpreter& in, std::string_view s) {
  std::string_view r = common::TrimLeft(s.size() > 3 ? s.substr(3) : std::string_view());
  if (!r.empty() && r[0] != '(') {
    std::size_t space = r.find(' ');
    if (space != std::string_view::npos) r.remove_prefix(space + 1);
  }
  HotSpotTable::Spot spot;
  auto rest = ReadPair(in, r, spot.top, spot.left);
  if (!rest) return ReportError(in, kErrorMissingParameters, in.current_line);
  r = common::Trim(*rest);
  if (!common::StartsWithUpper(r, "TO "))
    return ReportError(in, kErrorMissingParameters, in.current_line);
  if (!ReadPair(in, r.substr(3), spot.bottom, spot.right)) {
    return ReportError(in, kErrorMissingParameters, in.current_line);
  }
  HotSpotTable& t = in.hot_spots;
  if (t.count < HotSpotTable::kMaxSpots) t.spots[std::size_t(++t.count)] = spot;
}

// LAUNCH name: the running program is abandoned and the named one loaded and run.
void LaunchStatement(Interpreter& in, std::string_view u) {
  std::string name = EvaluateStringExpression(in, common::TrimLeft(u.substr(6)));
  if (!in.settings.silent_mode) SayText(in, "QMARK: Launching " + name + ".", 1);
  throw LaunchRequest{name};
}

// SAY command TO DOS (written as SHL command): the host's shell runs it, in the
// letter case the program wrote it, with the screen handed over meanwhile.
void SayToDosStatement(Interpreter& in, std::string_view s) {
  std::string command =
      EvaluateStringExpression(in, s.size() > 4 ? s.substr(4) : std::string_view());
  platform::shell::Run(in.machine, command);
}

}  // namespace interp
