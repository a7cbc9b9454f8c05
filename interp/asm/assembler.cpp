// Registers are numbered as the processor numbers them (AX CX DX BX; AL CL DL BL AH
// CH DH BH), so a register-to-register form is its opcode and C0h + 8 x source +
// destination. Numbers are read as far as they fit, decimal or after "&H" hex.
#include "interp/asm/assembler.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/variable_store.h"
#include "interp/media/display.h"
#include "platform/speaker.h"

namespace interp {
namespace {

constexpr std::array<std::string_view, 4> kWordRegisters = {"AX", "CX", "DX", "BX"};
constexpr std::array<std::string_view, 8> kByteRegisters = {"AL", "CL", "DL", "BL",
                                                            "AH", "CH", "DH", "BH"};

constexpr int kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;

int RegisterNumber(std::string_view name, bool wide) {
  std::span<const std::string_view> names = wide
                                                ? std::span<const std::string_view>(kWordRegisters)
                                                : std::span<const std::string_view>(kByteRegisters);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return int(i);
  }
  return -1;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(uint8_t(v));
  return out;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

[[noreturn]] void NotBytes(Interpreter& in, std::string_view what) {
  StartOwnLine(in);
  IllegalFunctionCall(in, what);
}

double HexValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}

double NumberValue(std::string_view text) {
  text = common::TrimLeft(text);
  if (text.substr(0, 2) == "&H") return HexValue(text.substr(2));
  return common::ReadLeadingNumber(text);
}

// A byte of code: the value rounded, which must be 0 to 255.
uint8_t ByteOf(Interpreter& in, double value, std::string_view instruction) {
  int byte = value > -1 && value < 256 ? common::RoundToInt(float(value)) : -1;
  if (byte < 0 || byte > 255) {
    NotBytes(in, std::string(instruction) +
                     ": a number the assembler cannot make into bytes (0 to 255, or &H and four "
                     "hex digits)");
  }
  return uint8_t(byte);
}

struct Immediate {
  uint8_t low = 0, high = 0;
};

// Above 255 the high byte is the value of the text's first four characters and the
// low byte that of "&H" and its last two, so "&H" and four hex digits give the word
// they spell.
Immediate ImmediateOf(Interpreter& in, std::string_view text, std::string_view instruction) {
  double value = NumberValue(text);
  if (value <= 255) return {ByteOf(in, value, instruction), 0};
  std::string low_text = "&H" + std::string(text.substr(text.size() < 2 ? 0 : text.size() - 2));
  return {ByteOf(in, NumberValue(low_text), instruction),
          ByteOf(in, NumberValue(text.substr(0, 4)), instruction)};
}

struct RegisterPair {
  bool wide;
  int destination, source;
};

// "XX,YY": two 16-bit or two 8-bit registers.
std::optional<RegisterPair> PairOf(std::string_view ops) {
  if (ops.size() != 5 || ops[2] != ',') return std::nullopt;
  for (bool wide : {true, false}) {
    int d = RegisterNumber(ops.substr(0, 2), wide), s = RegisterNumber(ops.substr(3), wide);
    if (d >= 0 && s >= 0) return RegisterPair{wide, d, s};
  }
  return std::nullopt;
}

std::string PairBytes(const RegisterPair& p, int wide_opcode, int byte_opcode) {
  return Bytes({p.wide ? wide_opcode : byte_opcode, 0xC0 + 8 * p.source + p.destination});
}

struct NumberForm {
  std::string_view destination;
  std::string_view opcode;
  bool word;  // a low and a high byte follow, or the low byte only
};

constexpr NumberForm kMovForms[] = {
    {"DI", "\xBF", true},  {"AX", "\xB8", true},  {"BX", "\xBB", true},  {"CX", "\xB9", true},
    {"DX", "\xBA", true},  {"AH", "\xB4", false}, {"AL", "\xB0", false}, {"BH", "\xB7", false},
    {"BL", "\xB3", false}, {"CH", "\xB5", false}, {"CL", "\xB1", false}, {"DH", "\xB6", false},
    {"DL", "\xB2", false},
};

// The processor widens the single byte of the BX and CX forms with its sign.
constexpr NumberForm kAddForms[] = {
    {"AX", "\x05", true},
    {"BX", "\x83\xC3", false},
    {"CX", "\x83\xC1", false},
    {"DL", "\x80\xC2", false},
};

template <std::size_t N>
const NumberForm* FormFor(const NumberForm (&forms)[N], std::string_view destination) {
  for (const NumberForm& f : forms) {
    if (f.destination == destination) return &f;
  }
  return nullptr;
}

std::string NumberBytes(Interpreter& in, const NumberForm& form, std::string_view source,
                        std::string_view instruction) {
  Immediate imm = ImmediateOf(in, source, instruction);
  std::string out(form.opcode);
  out += char(imm.low);
  if (form.word) out += char(imm.high);
  return out;
}

bool IsVariableName(std::string_view source) {
  if (!source.empty() && source[0] == '&') return false;
  for (char c : source) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

// DX from the low 16 bits of the variable's stored value: save ES and DI, ES through
// DX to the variable segment, DI to the value's offset, MOV DX,ES:[DI], restore.
std::string LoadDxFromVariable(int offset) {
  return Bytes({0x06, 0x57, 0xBA}) + ImmediateWord(platform::kVariableSeg) +
         Bytes({0x8E, 0xC2, 0xBF}) + ImmediateWord(float(offset)) +
         Bytes({0x26, 0x8B, 0x15, 0x5F, 0x07});
}

constexpr std::string_view kMovRefusal = "QMARK: ASSEMBLER ERROR: Unsupported flags on: MOV ";
constexpr std::string_view kAddRefusal = "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD ";

// A source that names a variable: it must be one PREPARE made, and only DX has a
// variable form; AX, BX and CX read the name as a number, other destinations are refused.
void CheckVariableSource(Interpreter& in, std::string_view destination, std::string_view source) {
  if (NumericSlotOffset(in, source)) {
    if (destination != "AX" && destination != "BX" && destination != "CX" && destination != "DX") {
      LoadRefusal(in, "Can't handle that in ASM");
    }
    return;
  }
  platform::speaker::Tone(in.machine, kBeepHz, kBeepSeconds);
  LoadRefusal(in, "ERROR: Variable not previously declared with PREPARE");
}

// The ADD forms of 8-bit pairs the assembler does not give: destination BL, CH or CL
// with source AL, BL, CL or DL.
bool IsMissingAddPair(const RegisterPair& p) {
  auto among = [](int r, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
      if (RegisterNumber(n, false) == r) return true;
    }
    return false;
  };
  return !p.wide && among(p.destination, {"BL", "CH", "CL"}) &&
         among(p.source, {"AL", "BL", "CL", "DL"});
}

}  // namespace

std::string AssembleMov(Interpreter& in, std::string_view operands) {
  std::string ops = WithoutBlanks(operands);
  if (auto pair = PairOf(ops)) return PairBytes(*pair, 0x89, 0x88);
  std::size_t comma = ops.find(',');
  if (comma == std::string::npos) LoadRefusal(in, std::string(kMovRefusal) + ops);
  std::string_view destination = std::string_view(ops).substr(0, 2);
  std::string_view source = std::string_view(ops).substr(comma + 1);
  if (IsVariableName(source)) {
    CheckVariableSource(in, destination, source);
    if (destination == "DX") return LoadDxFromVariable(*NumericSlotOffset(in, source));
  }
  const NumberForm* form = FormFor(kMovForms, destination);
  if (!form) LoadRefusal(in, std::string(kMovRefusal) + ops);
  return NumberBytes(in, *form, source, "MOV " + ops);
}

std::string AssembleAdd(Interpreter& in, std::string_view operands) {
  std::string ops = WithoutBlanks(operands);
  auto pair = PairOf(ops);
  if (pair && !IsMissingAddPair(*pair)) return PairBytes(*pair, 0x01, 0x00);
  std::size_t comma = ops.find(',');
  const NumberForm* form = FormFor(kAddForms, std::string_view(ops).substr(0, 2));
  if (pair || comma == std::string::npos || !form) LoadRefusal(in, std::string(kAddRefusal) + ops);
  return NumberBytes(in, *form, std::string_view(ops).substr(comma + 1), "ADD " + ops);
}

std::string AssembleInc(Interpreter& in, std::string_view operand) {
  std::string reg(common::Trim(common::UpperCase(operand)));
  if (int r = RegisterNumber(reg, true); r >= 0) return Bytes({0x40 + r});
  if (int r = RegisterNumber(reg, false); r >= 0) return Bytes({0xFE, 0xC0 + r});
  LoadRefusal(in, "QMARK: ASSEMBLER: Invalid Flags: INC " + reg);
}

std::string AssembleDec(Interpreter& in, std::string_view operand) {
  std::string reg = WithoutBlanks(operand);
  if (int r = RegisterNumber(reg, true); r >= 0) return Bytes({0x48 + r});
  if (int r = RegisterNumber(reg, false); r >= 0) return Bytes({0xFE, 0xC8 + r});
  LoadRefusal(in, "QMARK: ASSEMBLER ERROR: Unsupported register: " + reg);
}

std::string AssembleInt(Interpreter& in, std::string_view operand) {
  return Bytes({0xCD, ByteOf(in, NumberValue(operand), "INT " + std::string(operand))});
}

std::string ImmediateWord(float value) {
  auto word = uint16_t(common::RoundToInt16(value));
  return Bytes({word & 0xFF, word >> 8});
}

std::string AssembleLine(Interpreter& in, std::string_view line) {
  using Assembler = std::string (*)(Interpreter&, std::string_view);
  struct Mnemonic {
    std::string_view name;
    Assembler assemble;
  };
  static constexpr Mnemonic kMnemonics[] = {{"MOV", AssembleMov},
                                            {"ADD", AssembleAdd},
                                            {"INC", AssembleInc},
                                            {"DEC", AssembleDec},
                                            {"INT", AssembleInt}};
  std::string upper(common::Trim(common::UpperCase(line)));
  if (upper.empty()) return std::string();
  std::string_view text = upper;
  std::string_view mnemonic = text.substr(0, 3);
  for (const Mnemonic& m : kMnemonics) {
    if (m.name != mnemonic) continue;
    if (text.size() == 3) NotBytes(in, std::string(mnemonic) + " without operands");
    return m.assemble(in, text.size() > 4 ? text.substr(4) : std::string_view());
  }
  LoadRefusal(in, "QMARK: Invalid opcode: " + std::string(mnemonic));
}

}  // namespace interp
