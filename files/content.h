// Copying a file's bytes, and keeping a file's old bytes while it is
// rewritten in place.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "files/fd.h"

namespace bw::files {

// Writes all of `data` at the start of `fd`; false with errno on failure.
bool writeAll(int fd, std::string_view data);

// Copies the first `length` bytes of one file to the start of another.
bool copyContent(int from, int to, off_t length);

// The old content of a file rewritten in place, kept until the new content
// is on the disk: in memory when it is small, else in an unnamed scratch file
// (in the file's folder, or the temporary folder).
class OldContent {
 public:
  explicit OldContent(std::string folder) : folder_(std::move(folder)) {}
  bool keep(int fd, off_t size);
  bool restore(int fd) const;

 private:
  static constexpr off_t kInMemory = 1 << 20;
  std::string folder_;
  off_t size_ = 0;
  std::string memory_;
  std::unique_ptr<Fd> scratch_;
};

}  // namespace bw::files
