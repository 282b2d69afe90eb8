#include "core/gdalmodule.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace brackwen {

namespace {

constexpr const char* kModule = "brackwen-gdal.so";

// The folder of this library, where a build keeps the module.
std::filesystem::path libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&gdal), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const auto self = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

const GdalFunctions& load(ErrorCode code) {
  const auto here = libraryFolder();
  std::string why = std::string("the module ") + kModule + " is not installed beside the library";
  for (const auto& path : {here / kModule, here / BRACKWEN_GDAL_RELDIR / kModule}) {
    std::error_code ec;
    if (here.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
    // Kept open for the rest of the process: GDAL keeps handlers that run at exit.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      why = e ? e : "it cannot be opened";
      break;
    }
    using Entry = const GdalFunctions*();
    auto* entry = reinterpret_cast<Entry*>(dlsym(handle, "brackwen_gdal_functions"));
    if (entry) return *entry();
    why = path.string() + " is not the GDAL module";
    break;
  }
  throw Error(code, "GDAL's formats are not available: " + why);
}

}  // namespace

const GdalFunctions& gdal(ErrorCode code) {
  static const GdalFunctions& functions = load(code);  // opened once per process
  return functions;
}

}  // namespace brackwen
