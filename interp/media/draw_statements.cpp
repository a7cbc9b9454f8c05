// The DRAW family: the form is found by fixed tests on the text after DRAW, in order.
#include "interp/media/draw_statements.h"

#include <string>

#include "common/cp437.h"
#include "common/graphics_kit.h"
#include "common/number_text.h"
#include "common/resource_file.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"
#include "interp/media/display.h"
#include "interp/media/points.h"
#include "interp/media/resources.h"
#include "interp/media/screen_statements.h"
#include "platform/memory.h"
#include "platform/video.h"

namespace interp {
namespace {

using common::RoundToInt;

void NeedGraphics(Interpreter& in) {
  if (in.display.vga_mode == 0) ExecuteStatement(in, "USE VGA");
}

bool IsPairStart(std::string_view t) {
  return !t.empty() && t[0] == '(' && t.find(',') != std::string_view::npos;
}

void Missing(Interpreter& in) {
  ReportError(in, kErrorMissingParameters, in.current_line);
}

// "(x1, y1) TO (x2, y2)" as DRAW LINE reads it; false after the error that stops it.
bool ReadTwoCorners(Interpreter& in, std::string_view a, Point& first, Point& second,
                    std::string_view statement) {
  if (!IsPairStart(a)) {
    Missing(in);
    return false;
  }
  first = ParsePoint(in, a, statement);
  // Any three characters stand where TO belongs, once the error is reported.
  if (!common::StartsWithUpper(first.rest, "TO ")) Missing(in);
  std::string_view rest =
      std::string_view(first.rest).substr(std::min<std::size_t>(3, first.rest.size()));
  if (!IsPairStart(rest)) {
    Missing(in);
    return false;
  }
  second = ParsePoint(in, rest, statement);
  return true;
}

// DRAW LINE (x1, y1) TO (x2, y2)
void DrawLineForm(Interpreter& in, std::string_view a) {
  NeedGraphics(in);
  Point p, q;
  if (!ReadTwoCorners(in, common::Trim(a), p, q, "DRAW LINE")) return;
  common::DrawLine(in.machine, RoundToInt(p.x), RoundToInt(p.y), RoundToInt(q.x), RoundToInt(q.y),
                   in.display.foreground_colour);
}

// The second and third corners of a triangle: "TO " and the "(" are dropped, the rest
// is taken as it stands with the one character after the ")" dropped.
bool ReadTriangleCorner(Interpreter& in, std::string& rest, Point& corner) {
  if (!common::StartsWithExact(rest, "TO ")) {
    Missing(in);
    return false;
  }
  corner = ParsePointBody(in, std::string_view(rest).substr(std::min<std::size_t>(4, rest.size())),
                          "DRAW TRIANGLE");
  rest = corner.rest.size() > 1 ? corner.rest.substr(1) : std::string();
  return true;
}

// DRAW TRIANGLE (x1, y1) TO (x2, y2) TO (x3, y3)
void DrawTriangleForm(Interpreter& in, std::string_view a) {
  NeedGraphics(in);
  a = common::TrimLeft(a);
  if (a.empty() || a[0] != '(') return Missing(in);
  Point p[3];
  p[0] = ParsePointBody(in, a.substr(1), "DRAW TRIANGLE");
  std::string rest = p[0].rest.size() > 1 ? p[0].rest.substr(1) : std::string();
  if (!ReadTriangleCorner(in, rest, p[1]) || !ReadTriangleCorner(in, rest, p[2])) return;
  for (int i = 0; i < 3; ++i) {
    const Point& from = p[i];
    const Point& to = p[(i + 1) % 3];
    common::DrawLine(in.machine, RoundToInt(from.x), RoundToInt(from.y), RoundToInt(to.x),
                     RoundToInt(to.y), in.display.foreground_colour);
  }
}

// DRAW CIRCLE [#n] (x, y) WITH r
void DrawCircleForm(Interpreter& in, std::string_view argument) {
  NeedGraphics(in);
  std::string a = common::UpperCase(common::Trim(argument));
  if (!a.empty() && a[0] != '(') {
    // A circle number: counted, not used.
    ++in.kit_circle_count;
    std::size_t space = a.find(' ');
    a = space == std::string::npos ? std::string() : a.substr(space + 1);
  }
  if (!IsPairStart(a)) return Missing(in);
  Point centre = ParsePoint(in, a, "DRAW CIRCLE");
  if (!common::StartsWithExact(centre.rest, "WITH ")) return Missing(in);
  int r = RoundToInt(EvaluateNumericExpression(in, std::string_view(centre.rest).substr(5)));
  if (!common::DrawEllipse(in.machine, RoundToInt(centre.x), RoundToInt(centre.y), r, r,
                           in.display.foreground_colour)) {
    ReportError(in, kErrorIllegalFunctionCall, in.current_line);
  }
}

void PutBoxRow(Interpreter& in, int row, int column, uint8_t left, uint8_t middle, int width,
               uint8_t right) {
  uint8_t attribute = in.display.text_attribute;
  platform::video::PutCell(in.machine, row - 1, column - 1, left, attribute);
  for (int i = 1; i <= width; ++i)
    platform::video::PutCell(in.machine, row - 1, column - 1 + i, middle, attribute);
  platform::video::PutCell(in.machine, row - 1, column + width, right, attribute);
}

// The text screen's frame of line-drawing characters, rows x1 to x2, columns y1 to y2.
void TextBox(Interpreter& in, int x1, int y1, int x2, int y2) {
  int64_t width = int64_t(y2) - y1 - 1;
  using platform::kTextColumns, platform::kTextRows;
  bool fits = x1 >= 1 && x2 <= kTextRows && x1 <= x2 && y1 >= 1 && y2 <= kTextColumns;
  if (width < 0 || !fits) IllegalFunctionCall(in, "DRAW BOX: the frame does not fit on the screen");
  PutBoxRow(in, x1, y1, 218, 196, int(width), 191);
  for (int r = x1 + 1; r <= x2; ++r) PutBoxRow(in, r, y1, 179, ' ', int(width), 179);
  PutBoxRow(in, x2, y1, 192, 196, int(width), 217);
}

// DRAW BOX [n] (row1, column1) TO (row2, column2)
void DrawBoxForm(Interpreter& in, std::string_view argument) {
  std::string_view a = common::Trim(argument);
  if (!a.empty() && a[0] != '(') {
    std::size_t space = a.find(' ');
    a = space == std::string_view::npos ? std::string_view() : a.substr(space + 1);
  }
  Point p, q;
  if (!ReadTwoCorners(in, a, p, q, "DRAW BOX")) return;
  int x1 = RoundToInt(p.x), y1 = RoundToInt(p.y), x2 = RoundToInt(q.x), y2 = RoundToInt(q.y);
  if (in.display.vga_mode == 0) return TextBox(in, x1, y1, x2, y2);
  // On the VGA screen the frame is an outline in the drawing colour, rows down and
  // columns across as in text.
  int c = in.display.foreground_colour;
  common::DrawLine(in.machine, y1, x1, y2, x1, c);
  common::DrawLine(in.machine, y2, x1, y2, x2, c);
  common::DrawLine(in.machine, y2, x2, y1, x2, c);
  common::DrawLine(in.machine, y1, x2, y1, x1, c);
}

// DRAW POINT (x, y)
void DrawPointForm(Interpreter& in, std::string_view a) {
  NeedGraphics(in);
  Point p = ParsePointArgs(in, common::TrimLeft(a));
  common::PutPixel(in.machine, RoundToInt(p.x), RoundToInt(p.y), in.display.foreground_colour);
}

struct NumberedPoint {
  float n;
  Point at;
};

// "n (x, y)" of the resource forms: the resource's number and where it goes.
NumberedPoint NumberAndPoint(Interpreter& in, std::string_view argument, std::string_view name) {
  std::string a = std::string(common::TrimLeft(argument)) + "(";
  std::size_t paren = a.find('(');
  float n = EvaluateNumericExpression(in, std::string_view(a).substr(0, paren));
  return {n, OptionalPoint(in, std::string_view(a).substr(paren), name)};
}

// DRAW STATIC n (x, y): picture n of the resource file, decoded from the file's bytes.
void DrawStaticForm(Interpreter& in, std::string_view argument) {
  if (in.resource_file_name.empty()) return ReportError(in, kErrorBadResourceFile, in.current_line);
  auto [n, at] = NumberAndPoint(in, argument, "DRAW STATIC");
  auto picture = ReadResource(in, n);
  if (!picture) return;
  NeedGraphics(in);
  std::string message;
  if (!common::LoadGif(in.machine, *picture, RoundToInt(at.x), RoundToInt(at.y), message)) {
    SayText(in, message, 1);
    EndInterpreter(in, platform::kExitError);
  }
}

// DRAW MEMSPRITE text (x, y)
void DrawMemSpriteForm(Interpreter& in, std::string_view argument) {
  std::string_view a = common::TrimLeft(argument);
  std::size_t paren = a.find('(');
  if (paren == std::string_view::npos)
    IllegalFunctionCall(in, "DRAW MEMSPRITE: no \"(\" after the sprite");
  std::string sprite = EvaluateStringExpression(in, common::TrimRight(a.substr(0, paren)));
  Point at = OptionalPoint(in, a.substr(paren), "DRAW MEMSPRITE");
  DrawSprite(in, sprite, RoundToInt(at.x), RoundToInt(at.y));
}

// DRAW SPRITE n (x, y)
void DrawSpriteForm(Interpreter& in, std::string_view argument) {
  if (in.resource_file_name.empty()) return ReportError(in, kErrorBadResourceFile, in.current_line);
  auto [n, at] = NumberAndPoint(in, argument, "DRAW SPRITE");
  auto sprite = ReadResource(in, n);
  if (sprite) DrawSprite(in, *sprite, RoundToInt(at.x), RoundToInt(at.y));
}

}  // namespace

void DrawSprite(Interpreter& in, std::string_view sprite, int x, int y) {
  NeedGraphics(in);
  constexpr uint8_t kTransparent = 255;
  platform::Machine& m = in.machine;
  using common::kSpriteSide;
  for (int i = 0; i < kSpriteSide; ++i) {
    for (int j = 0; j < kSpriteSide; ++j) {
      std::size_t k = std::size_t(kSpriteSide * i + j);
      uint8_t pixel = k < sprite.size() ? uint8_t(sprite[k]) : kTransparent;
      if (pixel != kTransparent) common::PutPixel(m, int64_t(x) + i, int64_t(y) + j, pixel);
    }
  }
}

void DrawStatement(Interpreter& in, std::string_view a) {
  using common::StartsWithUpper;
  if (StartsWithUpper(a, "MEMSPRITE")) return DrawMemSpriteForm(in, a.substr(9));
  if (StartsWithUpper(a, "SPRITE")) return DrawSpriteForm(in, a.substr(6));
  if (StartsWithUpper(a, "STATIC")) return DrawStaticForm(in, a.substr(6));
  if (StartsWithUpper(a, "TRIANGLE")) return DrawTriangleForm(in, a.substr(8));
  if (StartsWithUpper(a, "LINE")) return DrawLineForm(in, a.substr(4));
  if (StartsWithUpper(a, "CIRCLE")) return DrawCircleForm(in, a.substr(6));
  if (StartsWithUpper(a, "BOX ")) return DrawBoxForm(in, a.substr(4));
  if (common::StartsWithExact(a, "REFRESH SCREEN")) {
    // Nothing is kept of what was drawn, so nothing is drawn again.
    ExecuteStatement(in, "USE VGA");
    ExecuteStatement(in, "ERASE SCREEN");
    return;
  }
  if (StartsWithUpper(a, "POINT ")) return DrawPointForm(in, a.substr(6));
  if (StartsWithUpper(a, "MOUSE")) return MouseShow(in);
  ReportError(in, kErrorFunctionNotFound, in.current_line);
}

// LOAD SPRITE [#]n name: the sprite's bytes into a string variable.
void LoadStatement(Interpreter& in, std::string_view argument) {
  if (!common::StartsWithExact(argument, "SPRITE "))
    return ReportError(in, kErrorFunctionNotFound, in.current_line);
  std::string_view a = argument.substr(7);
  if (!a.empty() && a[0] == '#') a.remove_prefix(1);
  std::size_t blank = a.find(' ');
  float n = EvaluateNumericExpression(
      in, a.substr(0, blank == std::string_view::npos ? a.size() : blank + 1));
  std::string name(blank == std::string_view::npos ? std::string_view() : a.substr(blank + 1));
  auto sprite = ReadResource(in, n);
  if (sprite) SetStringVariable(in, name, std::move(*sprite));
}

// GRAB [n] (x, y) TO name: the 20 x 20 block at (x, y) as a sprite in a variable.
void GrabStatement(Interpreter& in, std::string_view a) {
  std::size_t paren = a.find('(');
  if (paren == std::string_view::npos)
    IllegalFunctionCall(in, "GRAB: no \"(\" before the coordinates");
  Point at = ParsePoint(in, a.substr(paren), "GRAB");
  int64_t x = RoundToInt(at.x), y = RoundToInt(at.y);
  std::string sprite;
  sprite.reserve(400);
  for (int64_t c = x; c < x + common::kSpriteSide; ++c) {
    for (int64_t r = y; r < y + common::kSpriteSide; ++r)
      sprite += char(common::GetPixel(in.machine, c, r) & 0xFF);
  }
  if (!common::StartsWithExact(at.rest, "TO ")) Missing(in);
  std::string_view name =
      std::string_view(at.rest).substr(std::min<std::size_t>(3, at.rest.size()));
  SetStringVariable(in, name, std::move(sprite));
}

}  // namespace interp
