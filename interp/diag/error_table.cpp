#include <string_view>

#include "interp/diag/error_reporter.h"

namespace interp {
namespace {

struct ErrorText {
  int number;
  std::string_view message;
};

// Every message ends with one blank, which separates it from what follows.
constexpr ErrorText kErrorMessageTable[] = {
    {1, "Cannot understand statement "},
    {6, "Missing parameters "},
    {8, "Variable Expected "},
    {9, "Illegal Function Call "},
    {10, "Illegal Symbol "},
    {19, "Cannot divide by Zero "},
    {20, "Invalid operator "},
    {21, "Parenthesis Mismatch Error "},
    {23, "Array not found "},
    {24, "Specified label not found in program "},
    {25, "Specified HOW TO subprogram not found in program "},
    {28, "Not available in immediate mode "},
    {40, "Cannot get input from printer (or other output-only device) "},
    {41, "Function not found in class "},
    {71, "IF statement without DONE "},
    {72, "DONE statement without IF "},
    {73, "OTHERWISE without IF "},
    {74, "CYCLE without FOR "},
    {75, "File error "},
    {99, "Quillmark Internal error "},
    {200, "Bad resource file/no resource file specified "},
};

}  // namespace

std::string_view ErrorMessage(int number) {
  for (const ErrorText& e : kErrorMessageTable) {
    if (e.number == number) return e.message;
  }
  return "Undefined error ";
}

}  // namespace interp
