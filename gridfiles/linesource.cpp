/*
 * Opens a file by descriptor, checks it, and then reads it as a buffered stream, one counted line
 * at a time. A successful open must come before the first next, which uses the stream without
 * testing it. A non-empty reason is what tells a failure from a plain end of file.
 */
#include "gridfiles/linesource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bw {

LineSource::~LineSource() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineSource::open(const std::string& path) {
  // c_str() would end at the NUL, so a different, shorter name would be opened.
  if (path.find('\0') != std::string::npos) {
    reason_ = "The name holds a NUL character.";
    return false;
  }
  // Opened first and then examined, so that the checks apply to the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    reason_ = std::string("It cannot be opened: ") + std::strerror(errno) + ".";
    return false;
  }
  // The open does not block, so a FIFO without a writer gets as far as this check instead of
  // hanging; blocking reads are restored afterwards.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason_ = S_ISDIR(st.st_mode) ? "It is a directory, not a file." : "It is not a regular file.";
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // On success the stream owns the descriptor and the destructor closes both; on failure it must
  // be closed here.
  file_ = ::fdopen(fd, "rb");
  if (file_ == nullptr) {
    reason_ = std::string("It cannot be opened: ") + std::strerror(errno) + ".";
    ::close(fd);
    return false;
  }
  return true;
}

bool LineSource::next(std::string& line) {
  line.clear();
  int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_))
      reason_ = "Reading failed after line " + std::to_string(line_) + ": " + std::strerror(errno) + ".";
    return false;
  }
  // A last line without a line feed still counts as a line.
  for (; c != EOF && c != '\n'; c = std::getc(file_)) line += static_cast<char>(c);
  if (std::ferror(file_)) {
    reason_ = "Reading failed at line " + std::to_string(line_ + 1) + ": " + std::strerror(errno) + ".";
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_;
  return true;
}

}  // namespace bw
