// What the fuzz targets share: a sandbox folder that every run starts from afresh
// and that nothing a run does can leave, a virtual PC for one run, and the fuzz
// bytes turned into input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace fuzz {

// A file of the source tree that every run finds in its folder under `name`.
struct Fixture {
  const char* source;  // relative to the source tree
  const char* name;    // relative to the run's folder
};

// Once per process, from LLVMFuzzerInitialize: makes the sandbox folder (removed at
// exit), confines every DOS name to it, reads the fixtures, and, unless the command
// line says where, sends libFuzzer's findings to the folder the fuzzer was started in
// (a run's current folder is the sandbox).
void SetUp(int* argc, char*** argv, std::initializer_list<Fixture> fixtures = {});

// One run: the sandbox emptied and given the fixtures, made the current folder, and
// left again at the end, with SIGINT given back to libFuzzer.
class Run {
 public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Writes `bytes` into the sandbox as `name`.
  static void WriteFile(const std::string& name, std::string_view bytes);
};

// A virtual PC as the golden cases run it (virtual time), with no display, no sound,
// no input, budgets of statements and of machine code that end an endless program, and
// a timeout of a few seconds for what the budgets let through.
struct Pc {
  Pc();
  platform::Machine machine;
};

// Input from fuzz bytes: a keys script when they are one, without its dump items
// (which would write where they like); any other bytes are key codes, one a byte.
std::vector<platform::ScriptItem> KeysFrom(std::string_view bytes);

// Makes `items` the machine's only input.
void GiveKeys(platform::Machine& m, std::vector<platform::ScriptItem> items);

inline std::string_view Text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
