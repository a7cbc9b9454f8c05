// The numbers of the errors the statements report; error_table.cpp gives each its message.
#pragma once

namespace interp {

// ErrorMessage looks a message up by these numbers, and the ignore list holds them as they are.
// There 0 marks a free slot, so no error may be numbered 0. A changed number has to change in the
// message table too, or the report shows the wrong text.
constexpr int kErrorUnknownStatement = 1;
constexpr int kErrorMissingParameters = 6;
constexpr int kErrorVariableExpected = 8;
constexpr int kErrorIllegalFunctionCall = 9;
constexpr int kErrorIllegalSymbol = 10;
constexpr int kErrorDivideByZero = 19;
constexpr int kErrorInvalidOperator = 20;
constexpr int kErrorParenthesisMismatch = 21;
constexpr int kErrorArrayNotFound = 23;
constexpr int kErrorLabelNotFound = 24;
constexpr int kErrorHowToNotFound = 25;
constexpr int kErrorNotInImmediateMode = 28;
constexpr int kErrorInputFromOutputDevice = 40;
constexpr int kErrorFunctionNotFound = 41;
constexpr int kErrorIfWithoutDone = 71;
constexpr int kErrorDoneWithoutIf = 72;
constexpr int kErrorOtherwiseWithoutIf = 73;
constexpr int kErrorCycleWithoutFor = 74;
constexpr int kErrorFileError = 75;
constexpr int kErrorInternal = 99;
constexpr int kErrorBadResourceFile = 200;

}  // namespace interp
