/*
 * Loads the window module, looks up its entry by name and wraps the port it returns as a
 * vpc::Host. Calls then go straight to the port; the two reads also bring back how they ended,
 * which becomes an exception here. Opening stops at the first step that fails and returns nullptr.
 */
#include "modules/module.h"
#include "presenters/windowmodule.h"
#include "screen/vpc/stop.h"

namespace bw::present {

namespace {

// The window behind the module boundary as the program's host: the ends of
// input the module reports are thrown here, on the program's side.
class ModuleWindow : public vpc::Host {
 public:
  explicit ModuleWindow(WindowPort* port) : port_(port) {}

  vpc::KeyPress waitKey() override {
    ReadEnd end = ReadEnd::Read;
    const vpc::KeyPress k = port_->waitKey(end);
    // Throws on an end of input, so the filler key returned with it never reaches the caller.
    throwAt(end);
    return k;
  }
  std::string readLine() override {
    ReadEnd end = ReadEnd::Read;
    std::string line = port_->readLine(end);
    throwAt(end);
    return line;
  }
  void errorOutput(std::string_view text) override { port_->errorOutput(text); }
  void pause(int milliseconds) override { port_->pause(milliseconds); }
  void runCommand(const std::string& line) override { port_->runCommand(line); }
  void screenChanging() override { port_->screenChanging(); }
  void finish() override { port_->finish(); }

 private:
  static void throwAt(ReadEnd end) {
    if (end == ReadEnd::EndOfInput) throw EndOfInput{};
    if (end == ReadEnd::ConsoleBreak) throw ConsoleBreak{};
  }

  // Deleted through WindowPort's virtual destructor, so the module's own code frees what it
  // allocated.
  std::unique_ptr<WindowPort> port_;
};

}  // namespace

std::unique_ptr<vpc::Host> openWindow(vpc::Machine& pc, const WindowRequest& request, std::string& why) {
  const modules::Module module = modules::Module::open(kWindowModule, why);
  if (!module) return nullptr;
  auto* const open = module.function<OpenWindowEntry>(kOpenWindowSymbol);
  if (open == nullptr) {
    why = std::string("the module ") + kWindowModule + " has no window entry";
    return nullptr;
  }
  WindowPort* const port = open(pc, request, why);
  if (port == nullptr) return nullptr;
  return std::make_unique<ModuleWindow>(port);
}

}  // namespace bw::present
