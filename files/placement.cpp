#include "files/placement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "files/content.h"
#include "files/error.h"
#include "files/fd.h"
#include "files/temporaries.h"

namespace bw::files {

namespace {

// Holds the terminating signals for its lifetime, so that the names change
// together; one that comes meanwhile takes effect when the hold ends.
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

void syncFolder(const std::string& folder) {
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
}

// Gives the new file the extended attributes of the old one (ACLs among
// them); false when one cannot be kept. A file system without them has none.
bool copyAttributes(const std::string& from, int to) {
#ifdef __EMSCRIPTEN__  // the browser's file system keeps none
  (void)from, (void)to;
  return true;
#else
  const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
  if (got < 0) return false;
  names.resize(static_cast<std::size_t>(got));
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    const ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<std::size_t>(length), '\0');
    const ssize_t read = ::lgetxattr(from.c_str(), name, value.data(), value.size());
    if (read < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0) != 0) return false;
  }
  return true;
#endif
}

// Makes the new file the old one's heir: owner, group, mode, attributes.
// False when the user may not give it all of them (a file of someone else's
// that they may write): then it is rewritten in place instead.
bool inherit(int fd, const Target& t) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != t.old.st_uid || now.st_gid != t.old.st_gid) && ::fchown(fd, t.old.st_uid, t.old.st_gid) != 0)
    return false;
  return ::fchmod(fd, t.old.st_mode & 07777) == 0 && copyAttributes(t.path, fd);
}

// Links a named temporary at `path`, never over a file that stands there.
// A file system without hard links (the browser's, FAT) moves it instead,
// once nothing stands at `path`.
bool linkOrMove(const std::string& staged, const std::string& path) {
  if (::link(staged.c_str(), path.c_str()) == 0) return true;
  if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return errno == ENOENT && ::rename(staged.c_str(), path.c_str()) == 0;
}

bool linkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;  // no /proc mounted
}

class Placement {
 public:
  Placement(const std::string& spare, bool several) : spare_(spare), several_(several) {}
  ~Placement() {
    if (done_) return;
    while (!undo_.empty()) {
      undo_.back()();
      undo_.pop_back();
    }
  }
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  void place(const Piece& p, Naming naming) {
    switch (p.target.kind) {
      case Target::Kind::kAbsent: return create(p, naming);
      case Target::Kind::kReplace: return inherit(p.fd, p.target) ? replace(p) : rewrite(p);
      case Target::Kind::kInPlace: return rewrite(p);
    }
  }
  void finish() { done_ = true; }

 private:
  void create(const Piece& p, Naming naming) {
    const bool linked = p.staged.empty() ? linkUnnamed(p.fd, p.target.path) : linkOrMove(p.staged, p.target.path);
    if (!linked) {
      if (errno == EEXIST && naming == Naming::kMade)
        throw Error(Reason::kTaken, "A file of that name exists; it is not replaced.", EEXIST);
      throw systemError("cannot be put in place");
    }
    undo_.emplace_back([path = p.target.path] { ::unlink(path.c_str()); });
  }

  // An atomic rename: a reader sees the old file or the new one.
  void replace(const Piece& p) {
    std::optional<TemporaryName> name;
    if (p.staged.empty()) name.emplace(p.fd, p.target.folder);
    const std::string& from = name ? name->path() : p.staged;
    std::string kept;
    if (several_) {
      kept = spare_ + "/.old-" + std::to_string(undo_.size());
      if (::link(p.target.path.c_str(), kept.c_str()) != 0) throw systemError("cannot be replaced");
    }
    if (::rename(from.c_str(), p.target.path.c_str()) != 0) throw systemError("cannot be put in place");
    if (name) name->forget();
    if (several_) undo_.emplace_back([kept, path = p.target.path] { ::rename(kept.c_str(), path.c_str()); });
  }

  // Several hard links share the file: it is written where it is, its old
  // bytes kept until the new ones are on the disk.
  void rewrite(const Piece& p) {
    const Fd fd(::open(p.target.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok()) throw systemError("cannot be opened for writing");
    struct stat st {
    }, from{};
    if (::fstat(fd.get(), &st) != 0 || ::fstat(p.fd, &from) != 0) throw systemError("cannot be examined");
    if (!S_ISREG(st.st_mode)) throw Error(Reason::kNotRegular, "It is not a regular file.");
    auto old = std::make_shared<OldContent>(p.target.folder);
    if (!old->keep(fd.get(), st.st_size)) throw systemError("cannot be replaced, its old content cannot be kept");
    if (copyContent(p.fd, fd.get(), from.st_size) && ::ftruncate(fd.get(), from.st_size) == 0 &&
        ::fdatasync(fd.get()) == 0) {
      undo_.emplace_back([old, path = p.target.path] {
        const Fd back(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (back.ok()) old->restore(back.get());
      });
      return;
    }
    Error failure = systemError("cannot be written");
    if (!old->restore(fd.get()))
      failure = Error(Reason::kSystem, std::string(failure.what()) + " Its old content could not be written back.",
                      failure.code());
    throw failure;
  }

  std::string spare_;
  bool several_;
  bool done_ = false;
  std::vector<std::function<void()>> undo_;
};

}  // namespace

void placeAll(std::vector<Piece>& pieces, const std::string& spare, Naming naming) {
  for (const Piece& p : pieces)
    if (::fdatasync(p.fd) != 0) throw systemError("cannot be written");
  const SignalHold hold;
  Placement placement(spare, pieces.size() > 1);
  for (const Piece& p : pieces) placement.place(p, naming);
  placement.finish();
  for (const Piece& p : pieces) syncFolder(p.target.folder);
}

}  // namespace bw::files
