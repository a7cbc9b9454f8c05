// The inline assembler: each line of an ASM { ... } block becomes 8086 machine code
// while the program loads. A table translator over five mnemonics (MOV, ADD, INC,
// DEC, INT), the general registers, numbers and the numeric variables: every
// accepted operand form maps to fixed bytes. A line it refuses ends the run with a
// message before the program starts.
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// The bytes of one line of a block (none for an empty line).
std::string AssembleLine(Interpreter& in, std::string_view line);

// The bytes of one instruction, from its operand text (upper case).
std::string AssembleMov(Interpreter& in, std::string_view operands);
std::string AssembleAdd(Interpreter& in, std::string_view operands);
std::string AssembleInc(Interpreter& in, std::string_view operand);
std::string AssembleDec(Interpreter& in, std::string_view operand);
std::string AssembleInt(Interpreter& in, std::string_view operand);

// `value` rounded to a 16-bit word, low byte first.
std::string ImmediateWord(float value);

}  // namespace interp
