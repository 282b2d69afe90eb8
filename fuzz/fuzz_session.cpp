// Fuzz target: a whole headless session, any bytes as the keys and lines the
// user types. Commands typed at the pause prompt are not run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "fourier/blocks.h"
#include "menu/console/console.h"
#include "menu/menu.h"
#include "screen/presenters/headless.h"
#include "screen/vpc/machine.h"

namespace {

// The workspace may never hold an infinity or a NaN, whatever was typed.
void checkWorkspace() {
  for (float v : bw::WKGRID.WKRE.v)
    if (!std::isfinite(v)) std::abort();
  for (float v : bw::WKGRID.WKIM.v)
    if (!std::isfinite(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bw::resetRun();
  std::memset(&bw::WKGRID, 0, sizeof bw::WKGRID);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  bw::present::HeadlessOptions options;
  options.runCommand = [](const std::string&) {};
  bw::present::HeadlessHost host(bw::vpc::machine(), in, out, err, options);
  bw::vpc::machine().attach(&host);
  bw::runToEnd(bw::MAIN);
  bw::vpc::machine().attach(nullptr);
  checkWorkspace();
  return 0;
}
