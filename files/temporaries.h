// The temporary files and folders that outputs are written in before they are
// put in place.
//
// Every one is named ".brackwen-partial-XXXXXX" beside its target and is held
// under an advisory lock (flock) by the process writing it. While it exists
// it is listed in the process's registry, so that INT, TERM, HUP or QUIT
// remove it (with async-signal-safe calls only) before the program ends of
// the signal as it would have. One left by a process that could not clean up
// (KILL, a crash, a power cut) is no longer locked: the next output written in
// that folder removes it.
#pragma once
#include <sys/types.h>

#include <array>
#include <atomic>
#include <climits>
#include <string>

#include "files/fd.h"

namespace bw::files {

inline constexpr char kPartialPrefix[] = ".brackwen-partial-";

// The last part of a path, after its last slash.
std::string baseName(const std::string& path);

// The registry of the process's temporaries, reached by the signal handler.
class Temporaries {
 public:
  static Temporaries& process();

  // Lists `name` in the folder `dir` (a descriptor kept open by the caller);
  // the slot to give back, or -1 when every slot is taken (then the entry is
  // only removed by the next run).
  int add(int dir, const char* name, bool folder);
  void remove(int slot);

  // Removes every listed entry; async-signal-safe.
  void removeAll();

 private:
  Temporaries() = default;
  struct Slot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 listed
    int dir = -1;
    bool folder = false;
    std::array<char, NAME_MAX + 1> name{};
  };
  void installHandlers();
  std::array<Slot, 64> slots_;
};

// A temporary file or folder beside a target, created locked and listed, and
// removed with the object unless it was kept (renamed into place).
class Temporary {
 public:
  enum class Kind { kFile, kFolder };
  // Creates one in `folder`; throws Error.
  Temporary(const std::string& folder, Kind kind);
  ~Temporary();
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }  // the file itself, or the folder
  // Drops the entry from the registry once it is no longer there under this name.
  void forget();

 private:
  std::string path_;
  Fd dir_, fd_;
  Kind kind_;
  int slot_ = -1;
};

// Links the unnamed file `fd` under a temporary name in `folder`, listed and
// removed like a Temporary; used where a complete file must be renamed over
// another one.
class TemporaryName {
 public:
  TemporaryName(int fd, const std::string& folder);  // throws Error
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;
  const std::string& path() const { return path_; }
  void forget();

 private:
  std::string path_;
  Fd dir_;
  int slot_ = -1;
};

// Removes the temporaries in `folder` that their writers left behind: those
// of this user that no running process holds locked. Silent.
void sweepLeftovers(const std::string& folder);

}  // namespace bw::files
