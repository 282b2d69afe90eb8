// The fuzz targets' scratch file: each input is written to one unnamed file
// and read back through its descriptor's name, so that nothing is left
// behind however a run ends.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace fuzzing {

// The input as the whole contents of the scratch file; the name to read it by.
inline std::string scratchFile(const char* data, std::size_t size) {
  static const int fd = [] {
    int made = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (made < 0) {  // no unnamed files here: a named one, removed at once
      char name[] = "/tmp/brackwen-fuzz-XXXXXX";
      made = ::mkstemp(name);
      if (made >= 0) ::unlink(name);
    }
    if (made < 0) std::abort();
    return made;
  }();
  if (::ftruncate(fd, 0) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace fuzzing
