// The entry point of the window module, and the window host behind the
// module boundary.
#include "presenters/windowmodule.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "presenters/window.h"
#include "screen/vpc/stop.h"

namespace bw::present {
namespace {

// Runs one call of the window host; anything else it throws cannot be
// carried over the boundary, so it ends the program with its reason.
template <typename Call>
auto guarded(Call call) {
  try {
    return call();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brackwen: the window failed: %s\n", e.what());
  } catch (...) {
    std::fputs("brackwen: the window failed\n", stderr);
  }
  // Reached only after a catch; abort does not return, so calls with a result need no value here.
  std::abort();
}

class Port : public WindowPort {
 public:
  // Not under guarded: a failure to open the window throws from here to brackwen_open_window,
  // which turns it into nullptr and a reason.
  Port(vpc::Machine& pc, const WindowOptions& o) : host_(pc, o) {}

  vpc::KeyPress waitKey(ReadEnd& end) override {
    // read sits inside guarded, so the two ends of input are caught first and only other
    // exceptions reach the abort.
    return guarded([&] { return read(end, [this] { return host_.waitKey(); }); });
  }
  std::string readLine(ReadEnd& end) override {
    return guarded([&] { return read(end, [this] { return host_.readLine(); }); });
  }
  void errorOutput(std::string_view text) override {
    guarded([&] { host_.errorOutput(text); });
  }
  void pause(int milliseconds) override {
    guarded([&] { host_.pause(milliseconds); });
  }
  void runCommand(const std::string& line) override {
    guarded([&] { host_.runCommand(line); });
  }
  void screenChanging() override {
    guarded([&] { host_.screenChanging(); });
  }
  void finish() override {
    guarded([&] { host_.finish(); });
  }

 private:
  template <typename Read>
  static auto read(ReadEnd& end, Read r) -> decltype(r()) {
    end = ReadEnd::Read;
    try {
      return r();
    } catch (const EndOfInput&) {
      end = ReadEnd::EndOfInput;
    } catch (const ConsoleBreak&) {
      end = ReadEnd::ConsoleBreak;
    }
    // Only the two caught ends come here; the value-initialised result is a filler that the caller
    // drops on seeing `end`.
    return {};
  }

  WindowHost host_;
};

}  // namespace
}  // namespace bw::present

extern "C" [[gnu::visibility("default")]] bw::present::WindowPort* brackwen_open_window(
    bw::vpc::Machine& pc, const bw::present::WindowRequest& r, std::string& why) {
  // The program finds this function by its unmangled name, where no compiler checks the type; a
  // signature that drifts from the header stops the build here.
  static_assert(std::is_same_v<decltype(brackwen_open_window), bw::present::OpenWindowEntry>);
  try {
    // acceptVirtualDriver keeps its default of false, as WindowRequest has no field for it.
    bw::present::WindowOptions o;
    o.snapshotDir = r.snapshotDir;
    return new bw::present::Port(pc, o);
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
}
