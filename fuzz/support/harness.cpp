// The sandbox is one folder per fuzzer process, in memory where the machine has
// /dev/shm (the editor flushes every change it makes to the disk). Every DOS name is
// confined to it, so a program or a walk through the editor's file picker reaches
// nothing else, and no command runs in the shell.
#include "fuzz/support/harness.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/charset.h"
#include "platform/dos.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Enough for every golden case, few enough that an endless program ends in
// milliseconds. Machine code gets a share of its budgets for the same reason: an EXE
// line of endless code would otherwise take a second in this build.
constexpr int64_t kStatementBudget = 20000;
constexpr uint64_t kProcessorBudgetShare = 30;
// Statements that each run a share of machine code can still add up to minutes: the
// run's own timeout ends those (a hang is a run that does not hear it).
constexpr double kTimeoutSeconds = 2;

struct Sandbox {
  fs::path folder;
  fs::path started_in;
  std::vector<std::pair<std::string, std::string>> fixtures;  // name, bytes
  struct sigaction fuzzer_sigint {};
};

Sandbox& TheSandbox() {
  static Sandbox sandbox;
  return sandbox;
}

void RemoveSandbox() {
  std::error_code ec;
  fs::remove_all(TheSandbox().folder, ec);
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(fs::path(QM_SOURCE_DIR) / relative, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz: cannot read the fixture %s in %s\n", relative.c_str(),
                 QM_SOURCE_DIR);
    std::exit(1);
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void MakeFolder() {
  Sandbox& s = TheSandbox();
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string pattern = (base / "qm-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("fuzz: cannot make the sandbox folder");
    std::exit(1);
  }
  s.folder = pattern;
  std::atexit(RemoveSandbox);
}

// libFuzzer writes what it finds relative to the current folder, which during a run
// is the sandbox; without a prefix of its own it writes where it was started.
void KeepFindingsOutside(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    std::string_view arg = (*argv)[i];
    if (arg.starts_with("-artifact_prefix=") || arg.starts_with("-exact_artifact_path=")) return;
  }
  static std::vector<char*> args;
  static std::string prefix = "-artifact_prefix=" + TheSandbox().started_in.string() + "/";
  args.assign(*argv, *argv + *argc);
  args.push_back(prefix.data());
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
}

}  // namespace

void SetUp(int* argc, char*** argv, std::initializer_list<Fixture> fixtures) {
  Sandbox& s = TheSandbox();
  s.started_in = fs::current_path();
  MakeFolder();
  platform::dos::ConfineTo(s.folder.string());
  for (const Fixture& f : fixtures) s.fixtures.emplace_back(f.name, ReadSource(f.source));
  sigaction(SIGINT, nullptr, &s.fuzzer_sigint);
  KeepFindingsOutside(argc, argv);
}

Run::Run() {
  Sandbox& s = TheSandbox();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.folder, ec)) fs::remove_all(entry.path(), ec);
  fs::current_path(s.folder);
  for (const auto& [name, bytes] : s.fixtures) {
    fs::create_directories(fs::path(name).parent_path(), ec);
    WriteFile(name, bytes);
  }
}

Run::~Run() {
  Sandbox& s = TheSandbox();
  fs::current_path(s.started_in);
  sigaction(SIGINT, &s.fuzzer_sigint, nullptr);  // the interpreter takes it for Ctrl+C
}

void Run::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

namespace {

platform::RunOptions VirtualTime() {
  platform::RunOptions options;
  options.display = host::Display::Headless;
  options.virtual_time = true;
  options.timeout_seconds = kTimeoutSeconds;
  return options;
}

}  // namespace

Pc::Pc() : machine(VirtualTime(), nullptr) {
  machine.clock.statement_budget = kStatementBudget;
  machine.processor.instruction_budget = platform::cpu::kInstructionBudget / kProcessorBudgetShare;
  machine.processor.work_budget = platform::cpu::kWorkBudget / kProcessorBudgetShare;
}

namespace {

using host::InputEvent;
using host::KeyName;

constexpr KeyName kKeys[] = {
    KeyName::Enter, KeyName::Esc,   KeyName::Tab,       KeyName::Backspace, KeyName::Up,
    KeyName::Down,  KeyName::Left,  KeyName::Right,     KeyName::Home,      KeyName::End,
    KeyName::PgUp,  KeyName::PgDn,  KeyName::Insert,    KeyName::Delete,    KeyName::F1,
    KeyName::F2,    KeyName::F3,    KeyName::F4,        KeyName::F5,        KeyName::F6,
    KeyName::F7,    KeyName::F8,    KeyName::F9,        KeyName::F10,       KeyName::F11,
    KeyName::F12,   KeyName::CtrlC, KeyName::CtrlBreak,
};
constexpr int kButtons = 4;  // left and right, down and up
constexpr int kMouseColumns = 8, kMouseRows = 8;

platform::ScriptItem Item(const InputEvent& event) {
  platform::ScriptItem item;
  item.event = event;
  return item;
}

// Printable ASCII types itself; the other codes are, in turn, the named keys, the
// mouse buttons, mouse moves over a grid of the screen, and code page 437 letters.
platform::ScriptItem KeyCodeItem(uint8_t code) {
  InputEvent event;
  if (code >= 0x20 && code < 0x7F) {
    event.ch = code;
    return Item(event);
  }
  int i = code < 0x20 ? code : code - 0x5F;  // 0 .. 160
  constexpr int kNamed = int(std::size(kKeys));
  if (i < kNamed) {
    event.kind = InputEvent::Kind::Key;
    event.key = kKeys[i];
    return Item(event);
  }
  i -= kNamed;
  if (i < kButtons) {
    event.kind = InputEvent::Kind::MouseButton;
    event.button = i / 2;
    event.down = i % 2 == 0;
    return Item(event);
  }
  i -= kButtons;
  if (i < kMouseColumns * kMouseRows) {
    event.kind = InputEvent::Kind::MouseMove;
    event.x = i % kMouseColumns * 80 + 40;
    event.y = i / kMouseColumns * 25 + 12;
    return Item(event);
  }
  event.ch = platform::charset::UnicodeOf(uint8_t(0x80 + (i - kMouseColumns * kMouseRows)));
  return Item(event);
}

}  // namespace

std::vector<platform::ScriptItem> KeysFrom(std::string_view bytes) {
  std::vector<platform::ScriptItem> items;
  std::string error;
  if (platform::ParseKeysScript(bytes, items, error)) {
    std::erase_if(items, [](const platform::ScriptItem& item) {
      return item.kind != platform::ScriptItem::Kind::Input &&
             item.kind != platform::ScriptItem::Kind::Wait;
    });
    return items;
  }
  items.clear();
  for (char c : bytes) items.push_back(KeyCodeItem(uint8_t(c)));
  return items;
}

void GiveKeys(platform::Machine& m, std::vector<platform::ScriptItem> items) {
  m.input.from_script = true;
  m.input.script = std::move(items);
  m.input.next = 0;
}

}  // namespace fuzz
