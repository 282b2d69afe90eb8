#include "presenters/snapshots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "presenters/png.h"

namespace bw::present {

namespace {

// Creates the file only where no file or link of that name exists, and
// writes the picture into that very file (through its descriptor's name, so
// that nothing put in its place meanwhile is written through).
bool writeNew(const std::string& path, const Frame& frame) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const bool written = writePng(::access(self.c_str(), W_OK) == 0 ? self : path, frame);
  const int error = errno;
  ::close(fd);
  if (!written) ::unlink(path.c_str());
  errno = error;
  return written;
}

}  // namespace

void Snapshots::write(const Frame& frame, std::ostream& errors) {
  char name[32];
  std::snprintf(name, sizeof name, "/screen-%04d.png", ++count_);
  if (writeNew(dir_ + name, frame)) return;
  errors << "brackwen: cannot write snapshot " << dir_ << name << ": "
         << (errno == EEXIST ? "a file of that name exists and is not replaced" : std::strerror(errno)) << '\n';
}

}  // namespace bw::present
