// A grid file opened once. A regular file may be read again by name (GDAL
// opens it itself); a pipe, a terminal or a device (a FIFO, /dev/stdin) is
// read once only, so that what the format sniff looked at is still read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "brackwen/error.h"

namespace brackwen {

class Input {
 public:
  // Opens `path` for reading; throws Error (ReadFailed: no such file,
  // permission denied, a folder).
  explicit Input(const std::string& path);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  const std::string& path() const { return path_; }
  bool regular() const { return size_ >= 0; }
  // Bytes of a regular file; -1 for anything else.
  std::int64_t size() const { return size_; }

  // The first bytes (up to n), which read() then gives again; asked before
  // any read().
  std::string_view head(std::size_t n);
  // Up to n bytes into `to`; 0 at the end. Throws Error (ReadFailed).
  std::size_t read(char* to, std::size_t n);
  // Everything still unread; throws Error (ReadFailed, NoMemory).
  std::string rest();

 private:
  std::string path_;
  int fd_ = -1;
  std::int64_t size_ = -1;
  std::string pending_;  // read by head(), not yet by read()
  std::size_t taken_ = 0;
};

}  // namespace brackwen
