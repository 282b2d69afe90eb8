// Fuzz target: any bytes as a grid file for the workbench's readers. The
// first byte picks the reader: the DSAA text reader, or GDAL's Surfer 6
// binary or Surfer 7 reader; the bytes after it follow that format's own
// magic word, so that each input reaches the reader it was meant for (GDAL's
// other drivers are GDAL's to fuzz). A file is read whole or refused with
// an Error; memory stays bounded by what the file holds (scripts/fuzz.sh
// runs it under a malloc limit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "fuzz/scratch.h"

namespace {

constexpr const char* kMagic[] = {"DSAA", "DSBB", "DSRB"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text =
      kMagic[data[0] % std::size(kMagic)] + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const brackwen::Grid g = brackwen::readGrid(fuzzing::scratchFile(text.data(), text.size()));
    if (g.rows < 2 || g.cols < 2 || g.z.size() != g.size()) std::abort();
  } catch (const brackwen::Error&) {
    // refused, with its reason
  }
  return 0;
}
