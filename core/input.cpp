/*
 * Opens a path once and hands out its bytes in order through one descriptor. Bytes that head()
 * takes for a look are kept in pending_, and read() gives those back before it asks the system for
 * more, so a pipe loses nothing. System errors end in refuse(), which turns errno into an Error
 * naming the path.
 */
#include "core/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace brackwen {

namespace {

[[noreturn]] void refuse(const std::string& path, int error) {
  switch (error) {
    case ENOENT: throw Error(ErrorCode::ReadFailed, path + ": no such file");
    case EACCES:
    case EPERM: throw Error(ErrorCode::ReadFailed, path + ": permission denied");
    case EISDIR: throw Error(ErrorCode::ReadFailed, path + ": is a folder, not a grid file");
    default: throw Error(ErrorCode::ReadFailed, path + ": cannot read the file: " + std::strerror(error));
  }
}

}  // namespace

Input::Input(const std::string& path) : path_(path) {
  // c_str() would end at the NUL, and a different name would be opened.
  if (path.find('\0') != std::string::npos) throw Error(ErrorCode::ReadFailed, "the file name holds a NUL character");
  fd_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) refuse(path, errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) refuse(path, errno);
  // A constructor that throws runs no destructor, so the descriptor is closed here.
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    refuse(path, EISDIR);
  }
  // An empty regular file gets 0, so it still differs from a pipe's -1.
  if (S_ISREG(st.st_mode)) size_ = st.st_size;
}

Input::~Input() {
  if (fd_ >= 0) ::close(fd_);
}

std::string_view Input::head(std::size_t n) {
  // A pipe may give fewer bytes than asked, hence the loop; at the end of the file the result is
  // shorter than n.
  while (pending_.size() < n) {
    char buffer[512];
    const std::size_t want = std::min(sizeof buffer, n - pending_.size());
    const ssize_t got = ::read(fd_, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refuse(path_, errno);
    if (got == 0) break;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  return std::string_view(pending_).substr(0, n);  // asked before anything is read
}

std::size_t Input::read(char* to, std::size_t n) {
  // After head(4), a read of 65536 returns just those 4 bytes: a short count is not the end, only
  // 0 is.
  if (taken_ < pending_.size()) {
    const std::size_t k = std::min(n, pending_.size() - taken_);
    std::memcpy(to, pending_.data() + taken_, k);
    taken_ += k;
    return k;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, to, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) refuse(path_, errno);
  }
}

std::string Input::rest() {
  std::string all;
  try {
    char buffer[65536];
    for (std::size_t got; (got = read(buffer, sizeof buffer)) > 0;) all.append(buffer, got);
  } catch (const std::bad_alloc&) {
    throw Error(ErrorCode::NoMemory, path_ + ": not enough memory to hold the file");
  }
  return all;
}

}  // namespace brackwen
