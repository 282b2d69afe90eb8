#include "gridfiles/outputfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace bw {

namespace {

// Why a file was not written (empty: it was).
using Failure = std::optional<std::string>;

// Holds the terminating signals for its lifetime; one that comes meanwhile
// takes effect when the hold ends.
class SignalHold {
 public:
  SignalHold() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalHold() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t old_;
};

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string because(const char* what) { return std::string("The file ") + what + ": " + std::strerror(errno) + "."; }

std::string folderOf(const std::string& target) {
  const std::string parent = std::filesystem::path(target).parent_path().string();
  return parent.empty() ? "." : parent;
}

bool unnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

bool writeAll(int fd, std::string_view data) {
  off_t at = 0;
  while (!data.empty()) {
    const ssize_t n = ::pwrite(fd, data.data(), data.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// Copies the first `length` bytes of one file to the start of another,
// through a small buffer.
bool copyContent(int from, int to, off_t length) {
  off_t in = 0, out = 0;
  std::array<char, 16384> buffer;
  while (in < length) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(n)) {
      const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n) - done, out);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<std::size_t>(w);
      out += w;
    }
    in += n;
  }
  return true;
}

// Flushes a folder, so that a name just linked in it survives a crash.
void syncFolder(const std::string& folder) {
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
}

// An unnamed file for the old content of a file written in place: in the
// target's folder, else in the temporary folder; as a last resort a named
// file there, removed at once (the caller holds the signals).
int scratchFile(const std::string& folder) {
  const std::string temp = std::filesystem::temp_directory_path().string();
  for (const std::string& where : {folder, temp}) {
    const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
  }
  std::string pattern = temp + "/.brackwen-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.data());
  return fd;
}

// Links a complete unnamed file under the target's name; never replaces a
// file that appeared meanwhile.
bool linkUnnamed(int fd, const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0;  // no /proc mounted
}

// Where the file system has no unnamed files: a hidden name in the same
// folder, linked under the target's name when complete (or renamed to it
// where the file system has no hard links), then removed.
Failure createThroughHiddenName(const std::string& target, const std::string& folder, std::string_view content) {
  std::string pattern = folder + "/.brackwen-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const Fd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.ok()) return because("cannot be created");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  Failure failure;
  if (::fchmod(fd.get(), 0666 & ~mask) != 0 || !writeAll(fd.get(), content) || ::fdatasync(fd.get()) != 0)
    failure = because("cannot be written");
  else if (::link(name.data(), target.c_str()) != 0 && (errno == EEXIST || ::rename(name.data(), target.c_str()) != 0))
    failure = because("cannot be put in place");  // a file system without hard links takes the rename
  ::unlink(name.data());
  if (!failure) syncFolder(folder);
  return failure;
}

Failure createNew(const std::string& target, std::string_view content) {
  const std::string folder = folderOf(target);
  const Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!fd.ok()) {
    if (unnamedUnsupported(errno)) return createThroughHiddenName(target, folder, content);
    return because("cannot be created");
  }
  if (!writeAll(fd.get(), content) || ::fdatasync(fd.get()) != 0) return because("cannot be written");
  if (!linkUnnamed(fd.get(), target)) return because("cannot be put in place");
  syncFolder(folder);
  return std::nullopt;
}

bool writeProtected(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// The old content of a file written in place, kept until the new content is
// on the disk: in memory when it is small (any grid file is), else in an
// unnamed scratch file.
class OldContent {
 public:
  bool keep(int fd, off_t size) {
    size_ = size;
    if (size <= kInMemory) {
      memory_.resize(static_cast<std::size_t>(size));
      std::size_t done = 0;
      while (done < memory_.size()) {
        const ssize_t n = ::pread(fd, memory_.data() + done, memory_.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          if (n == 0) errno = EIO;  // the file shrank meanwhile
          return false;
        }
        done += static_cast<std::size_t>(n);
      }
      return true;
    }
    scratch_ = std::make_unique<Fd>(scratchFile(folder_));
    return scratch_->ok() && copyContent(fd, scratch_->get(), size);
  }

  bool restore(int fd) const {
    const bool copied = scratch_ ? copyContent(scratch_->get(), fd, size_) : writeAll(fd, memory_);
    return copied && ::ftruncate(fd, size_) == 0 && ::fdatasync(fd) == 0;
  }

  explicit OldContent(std::string folder) : folder_(std::move(folder)) {}

 private:
  static constexpr off_t kInMemory = 1 << 20;
  std::string folder_;
  off_t size_ = 0;
  std::string memory_;
  std::unique_ptr<Fd> scratch_;
};

Failure replaceInPlace(const std::string& target, std::string_view content) {
  const Fd fd(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) return because("cannot be opened for writing");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return because("cannot be examined");
  if (!S_ISREG(st.st_mode)) return "It is not a regular file.";
  if (writeProtected(st)) return "The file is write-protected; it is not replaced.";

  OldContent old(folderOf(target));
  if (!old.keep(fd.get(), st.st_size)) return because("cannot be replaced, its old content cannot be kept");
  const off_t size = static_cast<off_t>(content.size());
  if (writeAll(fd.get(), content) && ::ftruncate(fd.get(), size) == 0 && ::fdatasync(fd.get()) == 0)
    return std::nullopt;
  std::string failure = because("cannot be written");
  if (!old.restore(fd.get())) failure += " Its old content could not be written back.";
  return failure;
}

}  // namespace

void OutputFile::line(std::string_view record) {
  if (!reason_.empty()) return;
  try {
    content_ += record;
    content_ += "\r\n";
  } catch (const std::bad_alloc&) {
    reason_ = "There is not enough memory to write the file.";
    std::string().swap(content_);
  }
}

bool OutputFile::commit() {
  if (!reason_.empty()) return false;
  if (target_.find('\0') != std::string::npos) {
    reason_ = "The name holds a NUL character.";
    return false;
  }
  const SignalHold hold;
  struct stat st {};
  Failure failure;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode))
      failure = "It is a directory, not a file.";
    else if (!S_ISREG(st.st_mode))
      failure = "It is not a regular file.";
    else if (writeProtected(st))
      failure = "The file is write-protected; it is not replaced.";
    else
      failure = replaceInPlace(target_, content_);
  } else if (errno != ENOENT) {
    failure = because("cannot be opened for writing");
  } else if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    failure = "It is a symbolic link to a file that does not exist; it is not followed.";
  } else {
    failure = createNew(target_, content_);
  }
  if (failure) reason_ = *failure;
  return !failure;
}

}  // namespace bw
