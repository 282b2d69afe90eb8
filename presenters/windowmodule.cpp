// The entry point of the window module.
#include "presenters/windowmodule.h"

#include <stdexcept>
#include <type_traits>

#include "presenters/window.h"

extern "C" [[gnu::visibility("default")]] bw::vpc::Host* brackwen_open_window(bw::vpc::Machine& pc,
                                                                               const bw::present::WindowRequest& r,
                                                                               std::string& why) {
  static_assert(std::is_same_v<decltype(brackwen_open_window), bw::present::OpenWindowEntry>);
  try {
    bw::present::WindowOptions o;
    o.snapshotDir = r.snapshotDir;
    return new bw::present::WindowHost(pc, o);
  } catch (const std::runtime_error& e) {
    why = e.what();
    return nullptr;
  }
}
