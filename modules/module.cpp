#include "modules/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace bw::modules {

namespace {

// The folder of the running executable, or empty when it cannot be told.
std::filesystem::path programFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

}  // namespace

Module Module::open(std::string_view name, std::string& why) {
  const std::string file = std::string(name) + ".so";
  const auto here = programFolder();
  std::vector<std::filesystem::path> candidates;
  if (!here.empty()) {
    candidates.push_back(here / file);
    // Installed: the module folder, relative to the program's own folder.
    candidates.push_back(here / BRACKWEN_MODULE_RELDIR / file);
  }
  Module m;
  why.clear();
  for (const auto& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    m.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m.handle_) return m;
    if (const char* e = dlerror()) why = e;
    return m;
  }
  why = "the module " + file + " is not installed beside the program";
  return m;
}

void* Module::lookup(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

}  // namespace bw::modules
