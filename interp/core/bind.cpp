// Binding loads the program first, as a run would but without a screen, so that what
// would not load is refused with the loader's own message; the program's lines then go
// into the bound file as the file holds them, to load there exactly as here.
#include "interp/core/bind.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "host/host.h"
#include "interp/core/interpreter.h"
#include "interp/core/loader.h"
#include "platform/bound_file.h"
#include "platform/charset.h"
#include "platform/dos.h"
#include "platform/process_end.h"
#include "platform/program_text.h"

namespace interp {
namespace {

namespace bound = platform::bound;

struct Request {
  std::string program;  // as given, a host path
  std::string output;
};

std::optional<Request> ParseArguments(const std::vector<std::string>& args) {
  Request r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && r.output.empty()) {
      r.output = args[++i];
    } else if (!args[i].starts_with("-") && r.program.empty()) {
      r.program = args[i];
    } else {
      return std::nullopt;
    }
  }
  if (r.program.empty()) return std::nullopt;
  return r;
}

// The program file as qmark finds it: a name without a "." anywhere gets ".QM".
std::string ProgramDosName(const std::string& program) {
  return WithProgramExtension(platform::charset::Cp437FromUtf8(program));
}

// The program's name without its extension, in the current folder.
std::string DefaultOutput(const std::string& program) {
  std::string name = program.substr(program.find_last_of("/\\") + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

// What loading shows, kept instead of shown: the loader's messages and prompts.
class LoadHost : public host::Host {
 public:
  void WriteStream(std::string_view utf8) override { shown += utf8; }
  std::string shown;
};

std::string FirstLine(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) return std::string(text.substr(at, end - at));
    at = end + 1;
  }
  return "it does not load";
}

struct Loaded {
  std::string failure;  // the loader's message; empty when it loaded
  std::string resource_file_name;
};

// A refusal of the loader ends its run; an error it reports waits at its prompt for a
// key, and here input has ended at once.
Loaded LoadAsRunWould(std::vector<std::string> lines) {
  platform::RunOptions options;
  options.display = host::Display::Headless;
  options.virtual_time = true;
  auto load_host = std::make_unique<LoadHost>();
  LoadHost& shown = *load_host;
  platform::Machine machine(options, std::move(load_host));
  Interpreter in(machine);
  try {
    LoadProgram(in, std::move(lines));
  } catch (const platform::ProcessEnd&) {
    return {FirstLine(shown.shown), {}};
  }
  return {{}, in.resource_file_name};
}

// Where a run finds the resource file (the current folder), or else beside the program.
std::optional<std::string> ReadResourceFile(const std::string& name, const std::string& program) {
  std::string beside = program.substr(0, program.find_last_of("/\\") + 1) + name;
  for (const std::string& candidate : {name, beside}) {
    platform::dos::File file;
    std::string bytes;
    if (file.OpenRead(candidate) && file.ReadAll(bytes)) return bytes;
  }
  return std::nullopt;
}

int Refuse(const std::string& line) {
  host::Diagnostic(line);
  return platform::kExitError;
}

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
  return text;
}

// The lines' own limits: a 16-bit length each and a 16-bit count.
std::string TooLarge(const std::vector<std::string>& lines) {
  if (lines.size() > bound::kMaxLines) {
    return "more than " + std::to_string(bound::kMaxLines) + " lines";
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() > bound::kMaxLineBytes) {
      return "line " + std::to_string(i + 1) + " is longer than " +
             std::to_string(bound::kMaxLineBytes) + " characters";
    }
  }
  return {};
}

}  // namespace

int BindCommand(const std::vector<std::string>& args) {
  auto request = ParseArguments(args);
  if (!request) {
    host::Diagnostic("usage: qmark --bind PROG.QM [-o OUTPUT]");
    return platform::kExitBadOption;
  }
  const std::string& program = request->program;
  std::string dos_name = ProgramDosName(program);
  platform::dos::File file;
  std::string bytes;
  if (!file.OpenRead(dos_name) || !file.ReadAll(bytes)) return Refuse("cannot read " + program);
  file.Close();
  std::vector<std::string> lines = platform::program_text::SplitLines(bytes);
  Loaded loaded = LoadAsRunWould(platform::program_text::DecodeReporting(lines, dos_name));
  if (!loaded.failure.empty()) return Refuse(program + " does not load: " + loaded.failure);
  if (std::string why = TooLarge(lines); !why.empty())
    return Refuse(program + " cannot be bound: " + why);

  std::vector<bound::NewItem> items;
  std::string with;
  if (const std::string& name = loaded.resource_file_name; !name.empty()) {
    auto resource = ReadResourceFile(name, dos_name);
    std::string shown = platform::charset::Utf8FromCp437(name);
    if (!resource) {
      return Refuse(program + " names the resource file " + shown +
                    ", which is neither in the current folder nor beside the program");
    }
    items.push_back({bound::ItemKind::ResourceFile, name, std::move(*resource)});
    with = ", with " + shown;
  }
  if (auto module = bound::WindowModuleBytes()) {
    items.push_back({bound::ItemKind::WindowModule, "quillmark-sdl.so", std::move(*module)});
    with += with.empty() ? ", with the window module" : " and the window module";
  }

  std::string output = request->output.empty() ? DefaultOutput(program) : request->output;
  uint64_t size = 0;
  std::string error;
  auto block_for = [&](uint64_t interpreter_length) {
    std::string block = bound::MakeBlock(lines, items, interpreter_length);
    size = interpreter_length + block.size();
    return block;
  };
  auto program_path = platform::dos::FindExisting(dos_name);
  if (!bound::WriteBoundFile(output, program_path.value_or(""), block_for, error))
    return Refuse(error);
  std::printf("Wrote %s (%s%s, %s)\n", output.c_str(), program.c_str(), with.c_str(),
              Megabytes(size).c_str());
  return platform::kExitNormal;
}

}  // namespace interp
