#include "platform/cpu/processor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/process_end.h"
#include "test_machine.h"

namespace platform {
namespace {

using cpu::CallEnd;
using testing::TestMachine;

// The bytes of a literal, zeros included.
template <std::size_t N>
std::string Code(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

CallEnd CallCode(TestMachine& t, std::string code) {
  return cpu::CallFar(t.machine, code, kArrayStackSeg);
}

struct CodeCase {
  const char* what;
  std::string code;
};

// Each case, on a machine of its own, ends its call as `end`.
void ExpectEachEnds(std::initializer_list<CodeCase> cases, CallEnd end) {
  for (const CodeCase& c : cases) {
    TestMachine t;
    EXPECT_EQ(CallCode(t, c.code), end) << c.what;
  }
}

TEST(Processor, RunsCodeThatReturnsFar) {
  TestMachine t;
  // PUSHA, teletype "A" (MOV AH,0Eh; MOV AL,41h; INT 10h), POPA, RETF.
  EXPECT_EQ(CallCode(t, "\x60\xB4\x0E\xB0\x41\xCD\x10\x61\xCB"), CallEnd::Returned);
  EXPECT_EQ(t.stream, "A");
  EXPECT_EQ(video::CellChar(t.machine, 0, 0), 'A');
  // The emulator is kept: a second call runs as the first.
  EXPECT_EQ(CallCode(t, "\x60\xB4\x0E\xB0\x42\xCD\x10\x61\xCB"), CallEnd::Returned);
  EXPECT_EQ(t.stream, "AB");
}

TEST(Processor, CodeThatNeverReturnsRunsOutOfItsBudget) {
  TestMachine t;
  EXPECT_EQ(CallCode(t, "\xEB\xFE"), CallEnd::NeverReturned);  // JMP $
  EXPECT_EQ(CallCode(t, "\xCB"), CallEnd::Returned);           // and the next call is fresh
}

TEST(Processor, FaultsEndTheCall) {
  ExpectEachEnds(
      {
          {"invalid opcode", "\x0F\xFF"},
          {"division by zero", std::string("\x31\xC9\xF7\xF1\xCB", 5)},  // XOR CX,CX; DIV CX
          {"halt", "\xF4"},
          {"running off the end of the code", "\x90"},
          {"no code at all", ""},
          {"an address past the machine's memory",
           std::string("\x67\x8B\x05\x00\x00\x00\x10\xCB", 8)},
          {"code longer than its segment", std::string(0x10000, '\x90')},
          // What the emulator would carry out on the host instead: the host's divide would
          // trap, the decoder's text overrun, a string loop run 4 G times, pages of host
          // memory back addresses past the machine.
          {"AAM 0", Code("\xD4\x00\xCB")},
          // MOV WORD [0],00D4h (AAM 0 in the data segment); JMP FAR 2000:0000
          {"AAM 0 reached by a far jump", Code("\xC7\x06\x00\x00\xD4\x00\xEA\x00\x00\x00\x20")},
          // MOV DX,8000h; XOR AX,AX; MOV BX,FFFFh; IDIV BX
          {"IDIV of the lowest dividend by -1",
           Code("\xBA\x00\x80\x31\xC0\xBB\xFF\xFF\xF7\xFB\xCB")},
          {"IDIV of the lowest dividend by 2",
           Code("\xBA\x00\x80\x31\xC0\xBB\x02\x00\xF7\xFB\xCB")},
          // the same by a word in memory: IDIV WORD [0]
          {"IDIV of the lowest dividend by memory",
           Code("\xBA\x00\x80\x31\xC0\xF7\x3E\x00\x00\xCB")},
          // MOV EDX,80000000h; XOR EAX,EAX; MOV EBX,-1; IDIV EBX
          {"IDIV of the lowest 64-bit dividend by -1",
           Code("\x66\xBA\x00\x00\x00\x80\x66\x31\xC0\x66\xBB\xFF\xFF\xFF\xFF\x66\xF7\xFB\xCB")},
          {"fifteen prefixes", std::string(15, '\xF3') + "\xCB"},
          {"fifty-three prefixes", std::string(53, '\xF3') + "\xCB"},
          {"a thousand prefixes", std::string(1000, '\xF0') + "\xCB"},
          // MOV AX,1; LMSW AX
          {"protected mode", Code("\xB8\x01\x00\x0F\x01\xF0\xCB")},
          // JMP FAR 4000:00010000
          {"an IP past 16 bits", Code("\x66\xEA\x00\x00\x01\x00\x00\x40")},
          // MOV ECX,-1; XOR EDI,EDI; REP STOSB with 32-bit addresses
          {"a repeated store past its segment",
           Code("\x66\xB9\xFF\xFF\xFF\xFF\x66\x31\xFF\xF3\x67\xAA\xCB")},
          // MOV ECX,-1; XOR EDI,EDI; MOV AL,77h; REPNE SCASB with 32-bit addresses, over zeros
          {"a repeated scan past its segment",
           Code("\x66\xB9\xFF\xFF\xFF\xFF\x66\x31\xFF\xB0\x77\xF2\x67\xAE\xCB")},
          // MOV EDI,FFFFFFF0h; MOV ECX,100h; REP STOSB with 32-bit addresses: the address wraps
          {"a repeated store that wraps past the machine",
           Code("\x66\xBF\xF0\xFF\xFF\xFF\x66\xB9\x00\x01\x00\x00\xF3\x67\xAA\xCB")},
      },
      CallEnd::Fault);
}

// The edges of what is refused: the same instructions where the PC runs them.
TEST(Processor, WhatThePcRunsStillRuns) {
  struct Case {
    const char* what;
    std::string code;
    uint16_t word_at_0;  // of the data segment, afterwards
  };
  const Case cases[] = {
      {"fourteen prefixes", std::string(14, '\xF2') + "\xCB", 0},
      // MOV AL,47; AAM 8; MOV [0],AX
      {"AAM 8", Code("\xB0\x2F\xD4\x08\xA3\x00\x00\xCB"), 0x0507},
      // MOV WORD [0],08D4h; MOV BYTE [2],CBh (AAM 8; RETF in the data segment); JMP FAR
      // 2000:0000
      {"AAM 8 reached by a far jump",
       Code("\xC7\x06\x00\x00\xD4\x08\xC6\x06\x02\x00\xCB\xEA\x00\x00\x00\x20"), 0x08D4},
      // MOV AX,0531h; AAD 0; MOV [0],AX
      {"AAD 0", Code("\xB8\x31\x05\xD5\x00\xA3\x00\x00\xCB"), 0x0031},
      // MOV DX,FFFFh; MOV AX,-7; MOV BX,2; IDIV BX; MOV [0],AX
      {"IDIV of a negative dividend",
       Code("\xBA\xFF\xFF\xB8\xF9\xFF\xBB\x02\x00\xF7\xFB\xA3\x00\x00\xCB"), 0xFFFD},
      // XOR AX,AX; MOV DX,1; MOV BX,2; DIV BX; MOV [0],AX
      {"DIV of a large dividend", Code("\x31\xC0\xBA\x01\x00\xBB\x02\x00\xF7\xF3\xA3\x00\x00\xCB"),
       0x8000},
      // MOV ECX,16; XOR EDI,EDI; MOV AL,ABh; REP STOSB with 32-bit addresses
      {"a repeated store inside its segment",
       Code("\x66\xB9\x10\x00\x00\x00\x66\x31\xFF\xB0\xAB\xF3\x67\xAA\xCB"), 0xABAB},
      // MOV ECX,-1; XOR EDI,EDI; XOR AL,AL; REPNE SCASB with 32-bit addresses; MOV [0],DI
      {"a repeated scan that ends inside its segment",
       Code("\x66\xB9\xFF\xFF\xFF\xFF\x66\x31\xFF\x30\xC0\xF2\x67\xAE\x89\x3E\x00\x00\xCB"), 1},
  };
  for (const Case& c : cases) {
    TestMachine t;
    EXPECT_EQ(CallCode(t, c.code), CallEnd::Returned) << c.what;
    EXPECT_EQ(t.machine.memory.Read16(kArrayStackBlock), c.word_at_0) << c.what;
  }
}

// Endless code whose few instructions each do much, itself or through a service: the
// elements it goes through count toward the call's budget.
TEST(Processor, EndlessCodeThatWorksHardRunsOutOfItsBudget) {
  ExpectEachEnds(
      {
          // MOV CX,FFFFh; REP MOVSB; JMP back
          {"a repeated move", Code("\xB9\xFF\xFF\xF3\xA4\xEB\xF9")},
          // 64 K line feeds in the data segment (XOR DI,DI; MOV CX,8000h; MOV AX,0A0Ah;
          // REP STOSW), then MOV AH,9; XOR DX,DX; INT 21h; JMP back: each call scrolls
          // the screen 64 K times
          {"DOS output that scrolls",
           Code("\x31\xFF\xB9\x00\x80\xB8\x0A\x0A\xF3\xAB\xB4\x09\x31\xD2\xCD\x21\xEB\xF8")},
          // MOV AX,1012h; XOR BX,BX; MOV CX,FFFFh; XOR DX,DX; INT 10h; JMP back
          {"a block of colour registers set",
           Code("\xB8\x12\x10\x31\xDB\xB9\xFF\xFF\x31\xD2\xCD\x10\xEB\xF2")},
          {"a block of colour registers read",
           Code("\xB8\x17\x10\x31\xDB\xB9\xFF\xFF\x31\xD2\xCD\x10\xEB\xF2")},
          // MOV AX,0013h; INT 10h; then MOV AX,0941h; MOV BX,000Fh; MOV CX,FFFFh;
          // INT 10h; JMP back: a screenful of glyphs drawn each time
          {"characters written in mode 13h",
           Code("\xB8\x13\x00\xCD\x10\xB8\x41\x09\xBB\x0F\x00\xB9\xFF\xFF\xCD\x10\xEB\xF3")},
          // MOV ECX,10h (the time stamp counter, the library's own count); XOR EAX,EAX;
          // XOR EDX,EDX; WRMSR; JMP back
          {"code that resets the emulator's count",
           Code("\x66\xB9\x10\x00\x00\x00\x66\x31\xC0\x66\x31\xD2\x0F\x30\xEB\xFC")},
      },
      CallEnd::NeverReturned);
}

TEST(Processor, CtrlBreakIsHeardInsideOneLongDosOutput) {
  TestMachine t;
  t.Script("{CTRL+BREAK}");
  // 64 K line feeds, then MOV AH,9; XOR DX,DX; INT 21h; RETF
  std::string code = Code("\x31\xFF\xB9\x00\x80\xB8\x0A\x0A\xF3\xAB\xB4\x09\x31\xD2\xCD\x21\xCB");
  try {
    CallCode(t, code);
    FAIL() << "Ctrl+Break ends the run";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitNormal);
  }
  EXPECT_LT(t.stream.size(), 0x10000u);  // before the end of the text
}

TEST(Processor, TheBiosRomCannotBeWritten) {
  TestMachine t;
  uint8_t before = t.machine.memory.Read8(kRomFont8x8);
  // MOV AX,F000h; MOV ES,AX; MOV BYTE ES:[FA6Eh],55h; RETF: the write is lost, as on a PC.
  EXPECT_EQ(CallCode(t, std::string("\xB8\x00\xF0\x8E\xC0\x26\xC6\x06\x6E\xFA\x55\xCB", 12)),
            CallEnd::Returned);
  EXPECT_EQ(t.machine.memory.Read8(kRomFont8x8), before);
}

TEST(Processor, CodeWorksOnTheMachinesOwnMemory) {
  TestMachine t;
  t.machine.video.dirty = false;
  // MOV AX,B800h; MOV ES,AX; MOV BYTE ES:[0],58h ("X"); MOV BYTE [2],7 (DS); RETF
  std::string code("\xB8\x00\xB8\x8E\xC0\x26\xC6\x06\x00\x00\x58\xC6\x06\x02\x00\x07\xCB", 17);
  EXPECT_EQ(CallCode(t, code), CallEnd::Returned);
  EXPECT_EQ(video::CellChar(t.machine, 0, 0), 'X');
  EXPECT_TRUE(t.machine.video.dirty);
  EXPECT_EQ(t.machine.memory.Read8(kArrayStackBlock + 2), 7);  // DS is the data segment given
}

TEST(Processor, AnUnknownServiceSetsCarryAndChangesNothing) {
  TestMachine t;
  // MOV AX,1234h; CLC; INT 99h; MOV [0],AX; PUSHF; POP AX; MOV [2],AX; RETF
  std::string code("\xB8\x34\x12\xF8\xCD\x99\xA3\x00\x00\x9C\x58\xA3\x02\x00\xCB", 15);
  EXPECT_EQ(CallCode(t, code), CallEnd::Returned);
  EXPECT_EQ(t.machine.memory.Read16(kArrayStackBlock), 0x1234);
  EXPECT_EQ(t.machine.memory.Read16(kArrayStackBlock + 2) & 1, 1);
}

TEST(Processor, KeyStatusIsSeenInTheZeroFlag) {
  TestMachine t;
  t.Script("k");
  // MOV AH,1; INT 16h; PUSHF; POP AX; MOV [0],AX; MOV AH,0; INT 16h; MOV [2],AX; RETF
  std::string code("\xB4\x01\xCD\x16\x9C\x58\xA3\x00\x00\xB4\x00\xCD\x16\xA3\x02\x00\xCB", 17);
  EXPECT_EQ(CallCode(t, code), CallEnd::Returned);
  EXPECT_EQ(t.machine.memory.Read16(kArrayStackBlock) & 0x40, 0);  // ZF clear: a key is there
  EXPECT_EQ(t.machine.memory.Read16(kArrayStackBlock + 2), 0x256B);
}

TEST(Processor, DosEndsTheProgram) {
  TestMachine t;
  EXPECT_EQ(CallCode(t, "\xB4\x4C\xCD\x21\xCB"), CallEnd::ProgramEnded);
}

TEST(Processor, TheRunEndingInsideAServiceLeavesTheCallAndTheEmulatorUsable) {
  TestMachine t;
  t.Script("");
  try {
    CallCode(t, std::string("\xB4\x00\xCD\x16\xCB", 5));  // wait for a key that never comes
    FAIL() << "input at its end ends the run";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitInputEnded);
  }
  EXPECT_EQ(CallCode(t, "\xCB"), CallEnd::Returned);
}

TEST(Processor, PortsReachTheSpeakerAndTheColourRegisters) {
  TestMachine t;
  // Timer channel 2 at divisor 1193 (1000 Hz), then the gate and the speaker on:
  // MOV AL,B6h; OUT 43h,AL; MOV AL,A9h; OUT 42h,AL; MOV AL,4; OUT 42h,AL;
  // IN AL,61h; OR AL,3; OUT 61h,AL; RETF
  std::string on("\xB0\xB6\xE6\x43\xB0\xA9\xE6\x42\xB0\x04\xE6\x42\xE4\x61\x0C\x03\xE6\x61\xCB",
                 19);
  EXPECT_EQ(CallCode(t, on), CallEnd::Returned);
  EXPECT_EQ(t.machine.speaker.gate_hz, 1000);
  t.machine.clock.virtual_seconds += 0.5;
  // IN AL,61h; AND AL,FCh; OUT 61h,AL; then colour register 5 to (1, 2, 3) by word and
  // byte writes: MOV DX,3C8h; MOV AX,0105h; OUT DX,AX; INC DX; MOV AL,2; OUT DX,AL;
  // MOV AL,3; OUT DX,AL; RETF
  std::string off(
      "\xE4\x61\x24\xFC\xE6\x61\xBA\xC8\x03\xB8\x05\x01\xEF\x42\xB0\x02\xEE\xB0\x03\xEE\xCB", 21);
  EXPECT_EQ(CallCode(t, off), CallEnd::Returned);
  EXPECT_EQ(t.machine.speaker.gate_hz, 0);
  ASSERT_EQ(t.machine.speaker.played.size(), 1u);
  EXPECT_EQ(t.machine.speaker.played[0].frequency_hz, 1000);
  EXPECT_NEAR(t.machine.speaker.played[0].seconds, 0.5, 1e-3);
  EXPECT_EQ(t.machine.video.palette[15], 1);
  EXPECT_EQ(t.machine.video.palette[16], 2);
  EXPECT_EQ(t.machine.video.palette[17], 3);
}

}  // namespace
}  // namespace platform
