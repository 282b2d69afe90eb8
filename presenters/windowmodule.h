// The window presenter is built as a shared module of its own
// (brackwen_window.so), since the display libraries it brings take most of
// the time a start would otherwise need. The program opens it only when a
// window is asked for; headless and terminal runs never load it.
//
// The program carries its own copy of the C++ runtime (it starts faster so)
// and the module uses the shared one, so no exception may cross between
// them: the module's side of the window reports the end of input as a
// value, which the program's side throws again as the host interface says.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw::present {

// What the program asks of the window, in plain types that both sides of
// the module boundary know without the display libraries' headers.
struct WindowRequest {
  std::string snapshotDir;  // PNGs of the pictures at key waits; empty: none
};

// How a read of the window ended, where the host interface would throw.
enum class ReadEnd { Read, EndOfInput, ConsoleBreak };

// The window host as the module gives it: vpc::Host's methods, the two
// reads with their end as a value; nothing here throws.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual vpc::KeyPress waitKey(ReadEnd& end) = 0;
  virtual std::string readLine(ReadEnd& end) = 0;
  virtual void errorOutput(std::string_view text) = 0;
  virtual void pause(int milliseconds) = 0;
  virtual void runCommand(const std::string& line) = 0;
  virtual void screenChanging() = 0;
  virtual void finish() = 0;
};

// The module's one entry point: a new window, or nullptr with the reason in
// `why` when no window can be opened.
using OpenWindowEntry = WindowPort*(vpc::Machine& pc, const WindowRequest& request, std::string& why);
inline constexpr const char* kWindowModule = "brackwen_window";
inline constexpr const char* kOpenWindowSymbol = "brackwen_open_window";

// Opens the module and through it the window; nullptr with the reason in
// `why` when the module or the window cannot be opened.
std::unique_ptr<vpc::Host> openWindow(vpc::Machine& pc, const WindowRequest& request, std::string& why);

}  // namespace bw::present
