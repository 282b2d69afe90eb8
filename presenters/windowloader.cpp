#include "modules/module.h"
#include "presenters/windowmodule.h"

namespace bw::present {

std::unique_ptr<vpc::Host> openWindow(vpc::Machine& pc, const WindowRequest& request, std::string& why) {
  const modules::Module module = modules::Module::open(kWindowModule, why);
  if (!module) return nullptr;
  auto* const open = module.function<OpenWindowEntry>(kOpenWindowSymbol);
  if (open == nullptr) {
    why = std::string("the module ") + kWindowModule + " has no window entry";
    return nullptr;
  }
  return std::unique_ptr<vpc::Host>(open(pc, request, why));
}

}  // namespace bw::present
