// Fuzz target: any bytes as a grid file for the workbench's readers. The
// first byte picks the reader: the DSAA text reader, or GDAL's Surfer 6
// binary or Surfer 7 reader; the bytes after it follow that format's own
// magic word, so that each input reaches the reader it was meant for (GDAL's
// other drivers are GDAL's to fuzz). A file is read
// whole or refused with an Error; memory stays bounded by what the file
// holds (scripts/fuzz.sh runs it under a malloc limit).
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brackwen/error.h"
#include "brackwen/io.h"

namespace {

int scratchDescriptor() {
  static const int fd = [] {
    int made = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (made < 0) {  // no unnamed files here: a named one, removed at once
      char name[] = "/tmp/brackwen-fuzz-readers-XXXXXX";
      made = ::mkstemp(name);
      if (made >= 0) ::unlink(name);
    }
    if (made < 0) std::abort();
    return made;
  }();
  return fd;
}

// The text as the contents of the scratch file; its name.
std::string scratchFile(const std::string& text) {
  const int fd = scratchDescriptor();
  if (::ftruncate(fd, 0) != 0) std::abort();
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

constexpr const char* kMagic[] = {"DSAA", "DSBB", "DSRB"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text =
      kMagic[data[0] % std::size(kMagic)] + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const brackwen::Grid g = brackwen::readGrid(scratchFile(text));
    if (g.rows < 2 || g.cols < 2 || g.z.size() != g.size()) std::abort();
  } catch (const brackwen::Error&) {
    // refused, with its reason
  }
  return 0;
}
