#include "platform/cpu/processor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process_end.h"
#include "test_machine.h"

namespace platform {
namespace {

using cpu::CallEnd;
using testing::TestMachine;

CallEnd CallCode(TestMachine& t, std::string code) {
  return cpu::CallFar(t.machine, code, kArrayStackSeg);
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
  struct Case {
    const char* what;
    std::string code;
  };
  const Case cases[] = {
      {"invalid opcode", "\x0F\xFF"},
      {"division by zero", std::string("\x31\xC9\xF7\xF1\xCB", 5)},  // XOR CX,CX; DIV CX
      {"halt", "\xF4"},
      {"running off the end of the code", "\x90"},
      {"no code at all", ""},
      {"an address past the machine's memory", std::string("\x67\x8B\x05\x00\x00\x00\x10\xCB", 8)},
      {"code longer than its segment", std::string(0x10000, '\x90')},
  };
  for (const Case& c : cases) {
    TestMachine t;
    EXPECT_EQ(CallCode(t, c.code), CallEnd::Fault) << c.what;
  }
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
