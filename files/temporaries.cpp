#include "files/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "files/error.h"

namespace bw::files {

namespace {

// The signals that end a program and can be caught, and what each did
// before the registry's handler took it over. A handler reaches only static
// storage; the signals belong to the process.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousHandlers[std::size(kEndingSignals)];

void onEndingSignal(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  Temporaries::process().removeAll();
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
    if (kEndingSignals[k] != sig) continue;
    // A handler that was there before (a presenter's clean-up, an
    // interpreter's own) runs next; it ends the program itself, or not.
    const struct sigaction& before = previousHandlers[k];
    if (before.sa_flags & SA_SIGINFO) {
      if (before.sa_sigaction) {
        before.sa_sigaction(sig, info, context);
        errno = saved;
        return;
      }
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
      before.sa_handler(sig);
      errno = saved;
      return;
    }
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = saved;
}

// Removes the entries of a folder one level deep and then the folder, with
// async-signal-safe calls only (the writers make no subfolders).
void removeFolderAt(int dir, const char* name) {
  const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
#ifndef __EMSCRIPTEN__  // the browser's file system sends no signals and has no getdents64
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (long n; (n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;) {
      for (long at = 0; at < n;) {
        struct Entry {
          ino64_t ino;
          off64_t off;
          unsigned short reclen;
          unsigned char type;
          char name[1];
        };
        const auto* e = reinterpret_cast<const Entry*>(buffer + at);
        const bool dot = e->name[0] == '.' && (e->name[1] == '\0' || (e->name[1] == '.' && e->name[2] == '\0'));
        if (!dot) ::unlinkat(fd, e->name, 0);
        at += e->reclen;
      }
    }
  }
#endif
  if (fd >= 0) ::close(fd);
  ::unlinkat(dir, name, AT_REMOVEDIR);
}

// A name for a temporary: the prefix and six letters picked at random.
std::string partialName(std::mt19937& pick) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = kPartialPrefix;
  for (int k = 0; k < 6; ++k) name += kLetters[pick() % (std::size(kLetters) - 1)];
  return name;
}

Fd openFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) throw systemError("cannot be created");
  return dir;
}

// Takes the writer's lock; false when a sweep removed the entry first.
bool lockFresh(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

}  // namespace

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Temporaries& Temporaries::process() {
  static Temporaries registry;
  return registry;
}

void Temporaries::installHandlers() {
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) {
    struct sigaction now {};
    ::sigaction(kEndingSignals[k], nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) ? now.sa_sigaction == onEndingSignal : now.sa_handler == SIG_IGN) continue;
    struct sigaction mine {};
    sigemptyset(&mine.sa_mask);
    for (int s : kEndingSignals) sigaddset(&mine.sa_mask, s);
    mine.sa_sigaction = onEndingSignal;
    mine.sa_flags = SA_SIGINFO;
    ::sigaction(kEndingSignals[k], &mine, &previousHandlers[k]);
  }
}

int Temporaries::add(int dir, const char* name, bool folder) {
  if (std::strlen(name) > NAME_MAX) return -1;
  installHandlers();
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    int expected = 0;
    Slot& s = slots_[k];
    if (!s.state.compare_exchange_strong(expected, 1)) continue;
    s.dir = dir;
    s.folder = folder;
    std::strcpy(s.name.data(), name);
    s.state.store(2);
    return static_cast<int>(k);
  }
  return -1;
}

void Temporaries::remove(int slot) {
  if (slot >= 0) slots_[static_cast<std::size_t>(slot)].state.store(0);
}

void Temporaries::removeAll() {
  for (Slot& s : slots_) {
    if (s.state.load() != 2) continue;
    if (s.folder)
      removeFolderAt(s.dir, s.name.data());
    else
      ::unlinkat(s.dir, s.name.data(), 0);
  }
}

Temporary::Temporary(const std::string& folder, Kind kind) : kind_(kind) {
  dir_ = openFolder(folder);
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = partialName(pick);
    // Listed before it exists, so that no signal can leave it behind.
    slot_ = Temporaries::process().add(dir_.get(), name.c_str(), kind == Kind::kFolder);
    if (kind == Kind::kFolder) {
      if (::mkdirat(dir_.get(), name.c_str(), 0700) == 0)
        fd_ = Fd(::openat(dir_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      else
        fd_ = Fd(-1);
    } else {
      fd_ = Fd(::openat(dir_.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    const int error = errno;
    if (fd_.ok() && lockFresh(fd_.get())) {
      path_ = folder;
      path_ += "/";
      path_ += name;
      return;
    }
    forget();
    // The name taken, or swept away at once by another run: another name.
    if (fd_.ok() || error == EEXIST || error == ENOENT) continue;
    errno = error;
    throw systemError("cannot be created");
  }
  throw Error(Reason::kSystem, "The file cannot be created: its temporary file is removed again and again.", EAGAIN);
}

Temporary::~Temporary() {
  if (path_.empty()) return;
  std::error_code ignored;
  if (kind_ == Kind::kFolder)
    std::filesystem::remove_all(path_, ignored);
  else
    ::unlink(path_.c_str());
  forget();
}

void Temporary::forget() {
  Temporaries::process().remove(slot_);
  slot_ = -1;
}

TemporaryName::TemporaryName(int fd, const std::string& folder) {
  dir_ = openFolder(folder);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  lockFresh(fd);  // unnamed until now, so no sweep can hold it
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = partialName(pick);
    // Listed before it exists, so that no signal can leave it behind.
    slot_ = Temporaries::process().add(dir_.get(), name.c_str(), false);
    int linked = ::linkat(AT_FDCWD, self.c_str(), dir_.get(), name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd, "", dir_.get(), name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      path_ = folder;
      path_ += "/";
      path_ += name;
      return;
    }
    const int error = errno;
    forget();
    if (error != EEXIST) {
      errno = error;
      throw systemError("cannot be put in place");
    }
  }
  throw Error(Reason::kSystem, "The file cannot be put in place: no free temporary name.", EEXIST);
}

TemporaryName::~TemporaryName() {
  if (slot_ >= 0) ::unlink(path_.c_str());
  forget();
}

void TemporaryName::forget() {
  Temporaries::process().remove(slot_);
  slot_ = -1;
}

void sweepLeftovers(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strncmp(e->d_name, kPartialPrefix, std::size(kPartialPrefix) - 1) == 0) names.emplace_back(e->d_name);
    ::closedir(d);
  }
  for (const std::string& name : names) {
    std::string path = folder;
    path += "/";
    path += name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is still at work
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace bw::files
