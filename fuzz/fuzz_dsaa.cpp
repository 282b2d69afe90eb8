// Fuzz target: any bytes as a grid file read with menu choice N. A file that
// is refused must leave the grid in use exactly as it was.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fourier/blocks.h"
#include "gridfiles/readgrid.h"
#include "menu/menu.h"
#include "screen/presenters/headless.h"
#include "screen/vpc/machine.h"
#include "screen/vpc/stop.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = "/tmp/brackwen-fuzz-dsaa-" + std::to_string(getpid()) + ".grd";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream f(scratchFile(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bw::resetRun();
  for (int j = 1; j <= 64; ++j)
    for (int i = 1; i <= 64; ++i) bw::WKRE(i, j) = static_cast<float>(i * 100 + j);
  const bw::Plane before = bw::WKRE;

  // Enter for every pause prompt the error branch may give.
  std::istringstream in(std::string(64, '\n'));
  std::ostringstream out, err;
  bw::present::HeadlessOptions options;
  options.runCommand = [](const std::string&) {};
  bw::present::HeadlessHost host(bw::vpc::machine(), in, out, err, options);
  bw::vpc::machine().attach(&host);

  std::string infil = scratchFile(), gridid = "OLD";
  int nrow = 8, ncol = 8;
  float xlo = 1, xhi = 2, ylo = 3, yhi = 4, zlo = 5, zhi = 6;
  bool ok = false;
  try {
    ok = bw::READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, bw::WKRE);
  } catch (const bw::FatalIoError&) {
    std::abort();  // every fault of a file has its own error branch
  }
  bw::vpc::machine().attach(nullptr);

  if (ok) {
    if (nrow < 4 || nrow > 64 || ncol < 4 || ncol > 64) std::abort();
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i)
        if (!std::isfinite(bw::WKRE(i, j))) std::abort();
  } else if (std::memcmp(&before, &bw::WKRE, sizeof before) != 0 || nrow != 8 || ncol != 8 || xlo != 1 ||
             gridid != "OLD") {
    std::abort();  // a refused file changed the grid in use
  }
  return 0;
}
