/*
 * Finds the display module, loads it once and turns its C entry points into owned host objects.
 * Both makers go through LoadSdlEntry, which gets the shared handle from Module and looks up one
 * name in it. A source set by SetModuleSource replaces ModulePath, but has an effect only before
 * the first successful load.
 */
#include "host/sdl_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "host/window_host.h"

namespace host {
namespace {

constexpr const char* kModuleName = "quillmark-sdl.so";

std::function<std::optional<std::string>(std::string&)>& Source() {
  static std::function<std::optional<std::string>(std::string&)> source;
  return source;
}

// Handle and failure text outlive the call: once either is set, later calls repeat that outcome
// without another attempt. The handle is never closed, since objects made by the module run its
// code.
void* Module(std::string& error) {
  static void* handle = nullptr;
  static std::string failure;
  if (!handle && failure.empty()) {
    auto path = Source() ? Source()(failure) : ModulePath();
    if (path) handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (path && !handle) failure = dlerror();
  }
  error = failure;
  return handle;
}

}  // namespace

// The module sits beside the running program in the build tree, and in its installed
// folder (QM_MODULE_FROM_PROGRAM, relative to the program's, so that an installed tree
// moved elsewhere still finds it) once installed.
std::string ModulePath() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  // A name without a slash makes dlopen search the system's library paths.
  if (length <= 0) return kModuleName;
  std::string folder(self, std::size_t(length));
  // Keeps the slash: "/opt/bin/prog" becomes "/opt/bin/".
  folder.erase(folder.rfind('/') + 1);
  std::string beside = folder + kModuleName;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  return folder + QM_MODULE_FROM_PROGRAM "/" + kModuleName;
}

void SetModuleSource(std::function<std::optional<std::string>(std::string& error)> source) {
  Source() = std::move(source);
}

void* LoadSdlEntry(const char* name, std::string& error) {
  void* module = Module(error);
  if (!module) return nullptr;
  void* entry = dlsym(module, name);
  if (!entry) error = std::string("the display module has no ") + name;
  return entry;
}

std::unique_ptr<Host> MakeWindowHost(const HostSettings& settings, std::string& error) {
  using Make = Host* (*)(const HostSettings&, std::string&);
  auto make = reinterpret_cast<Make>(LoadSdlEntry("quillmark_make_window_host", error));
  if (!make) {
    error = "cannot open a window (" + error + ")";
    return nullptr;
  }
  return std::unique_ptr<Host>(make(settings, error));
}

std::unique_ptr<SpeakerDevice> OpenSpeakerDevice() {
  using Open = SpeakerDevice* (*)();
  std::string error;
  auto open = reinterpret_cast<Open>(LoadSdlEntry("quillmark_open_speaker", error));
  // The load error is dropped here; callers see only null.
  return std::unique_ptr<SpeakerDevice>(open ? open() : nullptr);
}

}  // namespace host
