// Fuzz target: any bytes as a grid file read with menu choice N. A file that
// is refused must leave the grid in use exactly as it was. The bytes go to an
// unnamed scratch file, read through its descriptor's name, so that nothing
// is left behind however the run ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/scratch.h"
#include "gridfiles/gridfiles.h"
#include "presenters/headless.h"
#include "screen/vpc/stop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = fuzzing::scratchFile(reinterpret_cast<const char*>(data), size);
  const auto files = std::make_unique<bw::Gridfiles>();
  bw::Plane& WKRE = files->WKRE;
  for (int j = 1; j <= 64; ++j)
    for (int i = 1; i <= 64; ++i) WKRE(i, j) = static_cast<float>(i * 100 + j);
  const bw::Plane before = WKRE;

  // Enter for every pause prompt the error branch may give.
  std::istringstream in(std::string(64, '\n'));
  std::ostringstream out, err;
  bw::present::HeadlessOptions options;
  options.runCommand = [](const std::string&) {};
  bw::present::HeadlessHost host(files->pc, in, out, err, options);
  files->pc.attach(&host);

  std::string infil = name, gridid = "OLD";
  int nrow = 8, ncol = 8;
  float xlo = 1, xhi = 2, ylo = 3, yhi = 4, zlo = 5, zhi = 6;
  bool ok = false;
  try {
    ok = files->READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, WKRE);
  } catch (const bw::FatalIoError&) {
    std::abort();  // every fault of a file has its own error branch
  }
  files->pc.attach(nullptr);

  if (ok) {
    if (nrow < 4 || nrow > 64 || ncol < 4 || ncol > 64) std::abort();
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i)
        if (!std::isfinite(WKRE(i, j))) std::abort();
  } else if (std::memcmp(&before, &WKRE, sizeof before) != 0 || nrow != 8 || ncol != 8 || xlo != 1 || gridid != "OLD") {
    std::abort();  // a refused file changed the grid in use
  }
  return 0;
}
