// Parts of the program that bring heavy libraries (the window's display
// libraries, the workbench's formats and large transforms) are built as
// shared modules and opened only when a run needs them, so that starting the
// menu loads none of them.
#pragma once
#include <string>
#include <string_view>

namespace bw::modules {

// An opened module. It stays loaded for the rest of the process: the
// libraries it brings may keep handlers that run at exit.
class Module {
 public:
  // Opens the module NAME (file NAME.so): first beside the running program,
  // as in a build folder, then in the installed module folder. On failure
  // returns an empty Module and puts the loader's reason into `why`.
  static Module open(std::string_view name, std::string& why);

  explicit operator bool() const { return handle_ != nullptr; }

  // The address of an exported C function of the module, or nullptr.
  template <typename Function>
  Function* function(const char* symbol) const {
    return reinterpret_cast<Function*>(lookup(symbol));
  }

 private:
  void* lookup(const char* symbol) const;
  void* handle_ = nullptr;
};

}  // namespace bw::modules
