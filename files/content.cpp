/*
 * Copies bytes between descriptors and keeps a file's old bytes so that a rewrite in place can be
 * undone. OldContent::keep must succeed before the file is changed, and restore then writes back
 * from memory or from the scratch file, whichever keep filled. Failures are reported as false with
 * the reason in errno.
 */
#include "files/content.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace bw::files {

namespace {

// An unnamed scratch file: in `folder`, else in the temporary folder; as a
// last resort a named file there, removed at once.
int scratchFile(const std::string& folder) {
  std::error_code ec;
  const std::string temp = std::filesystem::temp_directory_path(ec).string();
  for (const std::string& where : {folder, temp}) {
    const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  // mkostemp replaces the six X characters in name itself, so the unlink below gets the real name;
  // the open descriptor keeps the file alive.
  std::string name = temp + "/.brackwen-partial-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

}  // namespace

bool writeAll(int fd, std::string_view data) {
  off_t at = 0;
  while (!data.empty()) {
    const ssize_t n = ::pwrite(fd, data.data(), data.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A count of 0 sets no errno, so one is supplied for callers that report it.
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

bool copyContent(int from, int to, off_t length) {
  std::array<char, 65536> buffer;
  // Only the inner loop advances the offset, by what was really written: 100000 bytes go as 65536,
  // then 34464.
  for (off_t at = 0; at < length;) {
    const std::size_t want = static_cast<std::size_t>(std::min<off_t>(length - at, buffer.size()));
    const ssize_t n = ::pread(from, buffer.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the file shrank meanwhile
      return false;
    }
    for (std::size_t done = 0; done < static_cast<std::size_t>(n);) {
      const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n) - done, at);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = EIO;
        return false;
      }
      done += static_cast<std::size_t>(w);
      at += w;
    }
  }
  return true;
}

bool OldContent::keep(int fd, off_t size) {
  size_ = size;
  if (size <= kInMemory) {
    memory_.resize(static_cast<std::size_t>(size));
    for (std::size_t done = 0; done < memory_.size();) {
      const ssize_t n = ::pread(fd, memory_.data() + done, memory_.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  scratch_ = std::make_unique<Fd>(scratchFile(folder_));
  return scratch_->ok() && copyContent(fd, scratch_->get(), size);
}

bool OldContent::restore(int fd) const {
  const bool copied = scratch_ ? copyContent(scratch_->get(), fd, size_) : writeAll(fd, memory_);
  // New content may be longer than the old: with 10 old bytes under 25 new ones, the copy mends
  // the first 10 and ftruncate drops the other 15.
  return copied && ::ftruncate(fd, size_) == 0 && ::fdatasync(fd) == 0;
}

}  // namespace bw::files
