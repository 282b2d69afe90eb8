// The window presenter is built as a shared module of its own
// (brackwen_window.so), since the display libraries it brings take most of
// the time a start would otherwise need. The program opens it only when a
// window is asked for; headless and terminal runs never load it.
#pragma once
#include <memory>
#include <string>

#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw::present {

// What the program asks of the window, in plain types that both sides of
// the module boundary know without the display libraries' headers.
struct WindowRequest {
  std::string snapshotDir;  // PNGs of the pictures at key waits; empty: none
};

// The module's one entry point: a new window host, or nullptr with the
// reason in `why` when no window can be opened.
using OpenWindowEntry = vpc::Host*(vpc::Machine& pc, const WindowRequest& request, std::string& why);
inline constexpr const char* kWindowModule = "brackwen_window";
inline constexpr const char* kOpenWindowSymbol = "brackwen_open_window";

// Opens the module and through it the window; nullptr with the reason in
// `why` when the module or the window cannot be opened.
std::unique_ptr<vpc::Host> openWindow(vpc::Machine& pc, const WindowRequest& request, std::string& why);

}  // namespace bw::present
