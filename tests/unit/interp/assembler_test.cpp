/*
 * Checks the built-in assembler from one line to running code. AssembleLine turns a line into
 * 16-bit machine code, compared with fixed bytes and, where ndisasm is installed, with an
 * independent reading of them. Loading a program replaces an ASM block with one EXE line that
 * holds its code, and ExecuteStatement runs such lines against the interpreter's variables and
 * display. Refused lines end the run by throwing ProcessEnd, so the tests catch it and then look
 * at the output stream.
 */
#include "interp/asm/assembler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "interp/core/executor.h"
#include "interp/core/loader.h"
#include "interp/expr/variable_store.h"
#include "interp/media/display.h"
#include "platform/process_end.h"
#include "platform/program_text.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  char part[4];
  for (char c : bytes) {
    // Through uint8_t first: a signed 89h would widen to FFFFFF89h and no longer fit. Four chars
    // hold a blank, two digits and the terminator.
    std::snprintf(part, sizeof part, out.empty() ? "%02X" : " %02X", unsigned(uint8_t(c)));
    out += part;
  }
  return out;
}

// A world with two numeric variables made by PREPARE: COUNT (index 1), 10H (index 2).
struct AsmWorld : testing::World {
  AsmWorld() {
    // The order of the two calls fixes the indices, and the generated code finds a variable at
    // index times 4: offset 4 for COUNT, 8 for 10H.
    SetNumericVariable(in, "COUNT", 0);
    SetNumericVariable(in, "10H", 0);
  }
};

struct Encoding {
  const char* line;
  const char* bytes;
  const char* disassembly;  // what ndisasm reads back; empty where it is not one instruction
};

// The disassembly was checked with ndisasm -b 16.
const Encoding kEncodings[] = {
    {"MOV AX,BX", "89 D8", "mov ax,bx"},
    {"MOV BL,AH", "88 E3", "mov bl,ah"},
    {"mov ax , bx", "89 D8", "mov ax,bx"},
    {"MOV CL,DH", "88 F1", "mov cl,dh"},
    {"MOV DX,CX", "89 CA", "mov dx,cx"},
    {"MOV AX,&H1234", "B8 34 12", "mov ax,0x1234"},
    {"MOV AX,65", "B8 41 00", "mov ax,0x41"},
    {"MOV AL,&H1234", "B0 34", "mov al,0x34"},  // an 8-bit destination takes the low byte
    {"MOV DI,&HB800", "BF 00 B8", "mov di,0xb800"},
    {"MOV BX,255", "BB FF 00", "mov bx,0xff"},
    {"MOV CX,&HFFFF", "B9 FF FF", "mov cx,0xffff"},
    {"MOV DX,&H100", "BA 00 10", "mov dx,0x1000"},  // the four-character rule: "&H10", "00"
    {"MOV AH,&H0E", "B4 0E", "mov ah,0xe"},
    {"MOV CH,7", "B5 07", "mov ch,0x7"},
    {"MOV DH,8", "B6 08", "mov dh,0x8"},
    {"MOV DL,9", "B2 09", "mov dl,0x9"},
    {"MOV BL,10", "B3 0A", "mov bl,0xa"},
    {"MOV CL,11", "B1 0B", "mov cl,0xb"},
    {"MOV BH,12", "B7 0C", "mov bh,0xc"},
    {"MOV AL,2.5", "B0 02", "mov al,0x2"},  // rounded, halves to even
    {"MOV AL,3.5", "B0 04", "mov al,0x4"},
    {"MOV AX,", "B8 00 00", "mov ax,0x0"},
    {"MOV AX,COUNT", "B8 00 00", "mov ax,0x0"},  // no variable form: the name reads as 0
    {"MOV CX,10H", "B9 0A 00", "mov cx,0xa"},    // ... and a name that starts as a number so
    {"MOV DX,count", "06 57 BA 00 30 8E C2 BF 04 00 26 8B 15 5F 07", ""},
    {"MOV DX,10H", "06 57 BA 00 30 8E C2 BF 08 00 26 8B 15 5F 07", ""},
    {"ADD AX,BX", "01 D8", "add ax,bx"},
    {"ADD BX,200", "83 C3 C8", "add bx,byte -0x38"},
    {"ADD CX,5", "83 C1 05", "add cx,byte +0x5"},
    {"ADD AX,&H1234", "05 34 12", "add ax,0x1234"},
    {"ADD BX,&H1234", "83 C3 34", "add bx,byte +0x34"},
    {"ADD DL,7", "80 C2 07", "add dl,0x7"},
    {"ADD AL,BL", "00 D8", "add al,bl"},
    {"ADD DL,AL", "00 C2", "add dl,al"},
    {"ADD BL,AH", "00 E3", "add bl,ah"},
    {"ADD CH,BH", "00 FD", "add ch,bh"},
    {"INC AX", "40", "inc ax"},
    {"INC BX", "43", "inc bx"},
    {"INC DL", "FE C2", "inc dl"},
    {"inc  bh ", "FE C7", "inc bh"},
    {"DEC CX", "49", "dec cx"},
    {"DEC AH", "FE CC", "dec ah"},
    {"DEC D L", "FE CA", "dec dl"},
    {"INT &H21", "CD 21", "int 0x21"},
    {"INT 21H", "CD 15", "int 0x15"},  // reading stops at the H
    {"INT 16", "CD 10", "int 0x10"},
    {"", "", ""},
    {"   ", "", ""},
};

// In MOV AX,BX the second byte, D8h, is 11 011 000 in bits: register to register, source BX (3),
// destination AX (0). Blank lines give no bytes at all.
TEST(Assembler, EncodesEachForm) {
  AsmWorld w;
  for (const Encoding& e : kEncodings)
    EXPECT_EQ(Hex(AssembleLine(w.in, e.line)), e.bytes) << e.line;
}

TEST(Assembler, ImmediateWordIsLowByteFirst) {
  struct Case {
    float value;
    const char* bytes;
  };
  // 2.5 is a half and goes to the even 2; -1 wraps to the same word as 65535.
  const Case cases[] = {
      {0x3000, "00 30"}, {4, "04 00"}, {65535, "FF FF"}, {2.5f, "02 00"}, {-1, "FF FF"}};
  for (const Case& c : cases) EXPECT_EQ(Hex(ImmediateWord(c.value)), c.bytes) << c.value;
}

// ndisasm's reading of `code`, one instruction a line joined with ";", or nothing when
// there is no ndisasm.
std::optional<std::string> Disassemble(const std::string& code) {
  static const bool present = std::system("command -v ndisasm >/dev/null 2>&1") == 0;
  if (!present) return std::nullopt;
  // The process id keeps test programs that run at the same time from sharing one file.
  auto path =
      std::filesystem::temp_directory_path() / ("qm_asm_" + std::to_string(::getpid()) + ".bin");
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // ndisasm starts.
  std::ofstream(path, std::ios::binary) << code;
  std::FILE* pipe = ::popen(("ndisasm -b 16 " + path.string()).c_str(), "r");
  std::string text, line;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    line = buffer;
    // "00000000  89D8              mov ax,bx": the instruction starts at column 28.
    std::string instruction = line.size() > 28 ? line.substr(28) : "";
    while (!instruction.empty() && (instruction.back() == '\n' || instruction.back() == ' '))
      instruction.pop_back();
    text += (text.empty() ? "" : ";") + instruction;
  }
  if (pipe) ::pclose(pipe);
  std::filesystem::remove(path);
  return text;
}

TEST(Assembler, StandardEncodingsAreWhatADisassemblerReads) {
  AsmWorld w;
  // A one-byte NOP serves as the probe; the optional is empty only when the tool is absent, since
  // a run without output still returns a string.
  if (!Disassemble("\x90")) GTEST_SKIP() << "ndisasm (package nasm) is not installed";
  for (const Encoding& e : kEncodings) {
    if (*e.disassembly) {
      EXPECT_EQ(Disassemble(AssembleLine(w.in, e.line)), e.disassembly) << e.line;
    }
  }
  // The segment goes through DX because ES can't take an immediate value. Offset 4 is COUNT's, and
  // DI and ES are restored while DX keeps the value read.
  EXPECT_EQ(Disassemble(AssembleLine(w.in, "MOV DX,COUNT")),
            "push es;push di;mov dx,0x3000;mov es,dx;mov di,0x4;mov dx,[es:di];pop di;pop es");
}

TEST(Assembler, EveryRegisterFormIsWhatADisassemblerReads) {
  AsmWorld w;
  if (!Disassemble("\x90")) GTEST_SKIP() << "ndisasm (package nasm) is not installed";
  const std::vector<std::vector<std::string>> sets = {
      {"AX", "CX", "DX", "BX"}, {"AL", "CL", "DL", "BL", "AH", "CH", "DH", "BH"}};
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
  };
  // Source lines and expected text grow together and go to ndisasm as one piece, 172 instructions
  // in a single run. A wrong length in one instruction could also upset the reading of those after
  // it.
  std::string lines, expected;
  auto add = [&](const std::string& line) {
    lines += (lines.empty() ? "" : "\n") + line;
    expected +=
        (expected.empty() ? "" : ";") + lower(line.substr(0, 3)) + " " + lower(line.substr(4));
  };
  for (const auto& set : sets) {
    for (const std::string& d : set) {
      add("INC " + d);
      add("DEC " + d);
      for (const std::string& s : set) {
        add("MOV " + d + "," + s);
        // AssembleLine refuses these 12 byte pairs by ending the run, as the table of refusals
        // below shows for three of them, so they must not enter the list.
        bool missing = (d == "BL" || d == "CH" || d == "CL") &&
                       (s == "AL" || s == "BL" || s == "CL" || s == "DL");
        if (!missing) add("ADD " + d + "," + s);
      }
    }
  }
  std::string code;
  std::size_t from = 0;
  // The last line has no newline; its end is then the size, and from becomes size + 1, which stops
  // the loop.
  while (from <= lines.size()) {
    std::size_t end = lines.find('\n', from);
    if (end == std::string::npos) end = lines.size();
    code += AssembleLine(w.in, lines.substr(from, end - from));
    from = end + 1;
  }
  EXPECT_EQ(Disassemble(code), expected);
}

struct Refusal {
  const char* line;
  const char* message;  // the line shown; a prefix for the illegal-function-call fault
};

TEST(Assembler, RefusalsEndTheRunWithTheirMessage) {
  const Refusal cases[] = {
      {"NOP", "QMARK: Invalid opcode: NOP"},
      {"JMP 5", "QMARK: Invalid opcode: JMP"},
      {"MO", "QMARK: Invalid opcode: MO"},
      {"MOV SI,5", "QMARK: ASSEMBLER ERROR: Unsupported flags on: MOV SI,5"},
      {"MOV SI,300", "QMARK: ASSEMBLER ERROR: Unsupported flags on: MOV SI,300"},
      {"MOV AX", "QMARK: ASSEMBLER ERROR: Unsupported flags on: MOV AX"},
      {"MOV AL,COUNT", "Can't handle that in ASM"},
      {"MOV DI,COUNT", "Can't handle that in ASM"},
      {"MOV DX,NOPE", "ERROR: Variable not previously declared with PREPARE"},
      {"MOV AX,21H", "ERROR: Variable not previously declared with PREPARE"},
      {"MOV AX,BL", "ERROR: Variable not previously declared with PREPARE"},
      {"ADD BL,AL", "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD BL,AL"},
      {"ADD CL,DL", "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD CL,DL"},
      {"ADD CH, BL", "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD CH,BL"},
      {"ADD DX,5", "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD DX,5"},
      {"ADD AX", "QMARK: ASSEMBLER ERROR: Unsupported flags on: ADD AX"},
      {"INC SI", "QMARK: ASSEMBLER: Invalid Flags: INC SI"},
      {"DEC SI", "QMARK: ASSEMBLER ERROR: Unsupported register: SI"},
      {"MOV AX,300", "QMARK: Illegal function call in line 0: MOV AX,300: "},
      {"MOV AL,300", "QMARK: Illegal function call in line 0: MOV AL,300: "},
      {"MOV BX,-1", "QMARK: Illegal function call in line 0: MOV BX,-1: "},
      {"ADD AX,1000", "QMARK: Illegal function call in line 0: ADD AX,1000: "},
      {"INT 256", "QMARK: Illegal function call in line 0: INT 256: "},
      {"INT &H1234", "QMARK: Illegal function call in line 0: INT &H1234: "},
      {"MOV", "QMARK: Illegal function call in line 0: MOV without operands"},
      {"int", "QMARK: Illegal function call in line 0: INT without operands"},
  };
  for (const Refusal& c : cases) {
    AsmWorld w;
    // Leaves a part-written line behind, then clears the stream, so the newline checked below must
    // come from the refusal itself.
    SayText(w.in, "Reading...", 0);
    w.pc.stream.clear();
    try {
      AssembleLine(w.in, c.line);
      ADD_FAILURE() << c.line << " was assembled";
    } catch (const platform::ProcessEnd& end) {
      EXPECT_EQ(end.status, platform::kExitError) << c.line;
    }
    // On a line of its own, after the part-written one.
    EXPECT_EQ(w.pc.stream.substr(0, std::strlen(c.message) + 1), "\n" + std::string(c.message))
        << c.line;
    EXPECT_EQ(w.pc.stream.back(), '\n') << c.line;
  }
}

TEST(Assembler, AnUndeclaredVariableBeeps) {
  AsmWorld w;
  EXPECT_THROW(AssembleLine(w.in, "MOV DX,NOPE"), platform::ProcessEnd);
  ASSERT_EQ(w.pc.machine.speaker.played.size(), 1u);
  EXPECT_EQ(w.pc.machine.speaker.played[0].frequency_hz, 800);
}

std::vector<std::string> Load(testing::World& w, std::string_view text) {
  LoadProgram(w.in, platform::program_text::Decode(text).lines);
  // Program line n is entry n, so entry 0 is passed over, and line_count sets how many are copied.
  return std::vector<std::string>(w.in.lines.entries.begin() + 1,
                                  w.in.lines.entries.begin() + 1 + w.in.lines.line_count);
}

// 60h saves the general registers and 61h restores them around the INT, and CBh returns far to the
// caller.
const std::string kInt10 = std::string("EXE \x60\xCD\x10\x61\xCB", 9);

TEST(AssemblerBlocks, ABlockBecomesOneExeLine) {
  testing::World w;
  EXPECT_EQ(Load(w, "asm {\nINT &H10\n}\nSAY 1\n"),
            (std::vector<std::string>{kInt10, "", "", "SAY 1"}));
  testing::World two;
  auto lines = Load(two, "ASM {\nMOV AH,&H0E\n\nINT &H10\n}\n");
  EXPECT_EQ(lines[0], std::string("EXE \x60\xB4\x0E\xCD\x10\x61\xCB", 11));
  EXPECT_EQ(lines, (std::vector<std::string>{lines[0], "", "", "", ""}));
}

TEST(AssemblerBlocks, ABlockWithoutItsEndRunsToTheLastLine) {
  testing::World w;
  EXPECT_EQ(Load(w, "SAY 1\nASM {\nINT &H10\n"), (std::vector<std::string>{"SAY 1", kInt10, ""}));
}

TEST(AssemblerBlocks, ABlockInAHowToBodyIsAssembled) {
  testing::World w;
  Load(w, "HOW TO BEEP\nASM {\nINT &H10\n}\nSAY 2\nLEARN\n");
  ASSERT_EQ(w.in.how_to.count, 1);
  const auto& rows = w.in.how_to.subprograms[1].rows;
  EXPECT_EQ(rows[1], kInt10);
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "SAY 2");
  EXPECT_EQ(rows[5], "LEARN");
}

TEST(AssemblerBlocks, AFaultNamesTheLineOfTheBlock) {
  testing::World w;
  EXPECT_THROW(Load(w, "SAY 1\nASM {\nINC AX\nMOV AX,300\n}\n"), platform::ProcessEnd);
  // The number is that of the faulty line inside the block, not of its ASM line, which is 2.
  EXPECT_NE(w.pc.stream.find("QMARK: Illegal function call in line 4: MOV AX,300"),
            std::string::npos)
      << w.pc.stream;
}

TEST(ExeStatement, MovDxReadsTheVariablesValueAsTheCodeRuns) {
  testing::World w;
  Load(w, "PREPARE X\nASM {\nMOV DX,X\nMOV AH,2\nINT &H21\n}\n");
  SetNumericVariable(w.in, "X", 1.000008f);  // low byte of its bits: 43h
  // DOS function 2 prints the character in DL. 1.000008 is 3F800043h as a float, so DL is 43h, the
  // letter C. The code is not assembled again for the second value, so D can appear only if it
  // fetches X each time it runs.
  ExecuteStatement(w.in, w.in.lines.At(2));
  SetNumericVariable(w.in, "X", 1.0000081f);  // 44h
  ExecuteStatement(w.in, w.in.lines.At(2));
  EXPECT_EQ(w.pc.stream, "CD");
}

TEST(ExeStatement, TheInterpreterFollowsTheModeTheCodeSets) {
  testing::World w;
  // The length is needed because the code contains a zero byte. AX 13h asks the video BIOS for
  // mode 13h, and AX 3 below for text mode.
  ExecuteStatement(w.in, std::string("EXE \xB8\x13\x00\xCD\x10\xCB", 10));
  EXPECT_EQ(w.in.display.vga_mode, 1);
  ExecuteStatement(w.in, std::string("EXE \xB8\x03\x00\xCD\x10\xCB", 10));
  EXPECT_EQ(w.in.display.vga_mode, 0);
}

TEST(ExeStatement, CodeThatDoesNotReturnIsError9) {
  testing::World w;
  w.in.settings.silent_mode = 1;  // the first error ends the run
  w.in.current_line = 7;
  // EB FE is a two-byte jump by -2, back to itself, so left alone it would loop for ever.
  EXPECT_THROW(ExecuteStatement(w.in, "EXE \xEB\xFE"), platform::ProcessEnd);
  w.in.settings.silent_mode = 0;
  w.in.settings.ignore_all_errors = 1;
  // An invalid opcode: reported, and the run goes on.
  EXPECT_NO_THROW(ExecuteStatement(w.in, "EXE \x0F\xFF"));
}

}  // namespace
}  // namespace interp
