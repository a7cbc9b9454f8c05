/*
 * Turns an error number into the text shown for it. The numbers come from a shared header and are
 * paired with their texts in one constant table, which a single function searches from the top.
 * Nothing is built or changed at run time, and the views handed out point at string literals, so
 * they stay valid for the whole run.
 */
#include <string_view>

#include "interp/diag/error_numbers.h"
#include "interp/diag/error_reporter.h"

namespace interp {
namespace {

struct ErrorText {
  int number;
  std::string_view message;
};

// Every message ends with one blank, which separates it from what follows.
constexpr ErrorText kErrorMessageTable[] = {
    {kErrorUnknownStatement, "Cannot understand statement "},
    {kErrorMissingParameters, "Missing parameters "},
    {kErrorVariableExpected, "Variable Expected "},
    {kErrorIllegalFunctionCall, "Illegal Function Call "},
    {kErrorIllegalSymbol, "Illegal Symbol "},
    {kErrorDivideByZero, "Cannot divide by Zero "},
    {kErrorInvalidOperator, "Invalid operator "},
    {kErrorParenthesisMismatch, "Parenthesis Mismatch Error "},
    {kErrorArrayNotFound, "Array not found "},
    {kErrorLabelNotFound, "Specified label not found in program "},
    {kErrorHowToNotFound, "Specified HOW TO subprogram not found in program "},
    {kErrorNotInImmediateMode, "Not available in immediate mode "},
    {kErrorInputFromOutputDevice, "Cannot get input from printer (or other output-only device) "},
    {kErrorFunctionNotFound, "Function not found in class "},
    {kErrorIfWithoutDone, "IF statement without DONE "},
    {kErrorDoneWithoutIf, "DONE statement without IF "},
    {kErrorOtherwiseWithoutIf, "OTHERWISE without IF "},
    {kErrorCycleWithoutFor, "CYCLE without FOR "},
    {kErrorFileError, "File error "},
    {kErrorInternal, "Quillmark Internal error "},
    {kErrorBadResourceFile, "Bad resource file/no resource file specified "},
};

}  // namespace

// Compares row by row, so the numbers may have gaps and stand in any order; if two rows shared a
// number, the upper one would win.
std::string_view ErrorMessage(int number) {
  for (const ErrorText& e : kErrorMessageTable) {
    if (e.number == number) return e.message;
  }
  // A number without a row still gets a usable text, with the same closing blank.
  return "Undefined error ";
}

}  // namespace interp
