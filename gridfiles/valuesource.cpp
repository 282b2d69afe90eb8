/*
 * Reads a file through one fixed buffer and hands out either whole text lines or single values.
 * Bytes pass through get(), which counts a line at its first byte, while endsLine marks the line
 * as finished; next() takes the tail of a value straight from the buffer. The shared inLine_ flag
 * tells startRead whether part of a line is still to be skipped. A read error sets the reason,
 * which turns later results into failures.
 */
#include "gridfiles/valuesource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bw {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

bool isSeparator(int c) { return c == ' ' || c == ',' || c == '\t'; }

// A slash also ends a value, so "12/" gives 12 and then Slash on the following call.
bool endsValue(int c) { return isSeparator(c) || c == '/' || c == '\n' || c == '\r'; }

}  // namespace

ValueSource::ValueSource() : buffer_(new char[kBufferSize]) { value_.reserve(kLongestValue); }

ValueSource::~ValueSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool ValueSource::open(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    reason_ = "The name holds a NUL character.";
    return false;
  }
  // Opened first and then examined, so that the checks apply to the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason_ = std::string("It cannot be opened: ") + std::strerror(errno) + ".";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // O_NONBLOCK lets the open return at once even for a FIFO without a writer, which is refused
    // here. If fstat itself fails, st is still zeroed and the second message is chosen.
    reason_ = S_ISDIR(st.st_mode) ? "It is a directory, not a file." : "It is not a regular file.";
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool ValueSource::refill() {
  if (ended_) return false;
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.get(), kBufferSize);
    if (n > 0) {
      at_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      reason_ =
          "Reading failed at line " + std::to_string(line_ + (inLine_ ? 0 : 1)) + ": " + std::strerror(errno) + ".";
    ended_ = true;
    return false;
  }
}

bool ValueSource::endsLine(int c) {
  // peek() may refill the buffer, so a CR LF pair split across two reads still counts as one line
  // end.
  if (c == '\r' && peek() == '\n') ++at_;
  if (c != '\n' && c != '\r') return false;
  inLine_ = false;
  return true;
}

bool ValueSource::textLine(std::string& text, std::size_t keep) {
  text.clear();
  int c = get();
  if (c < 0) return false;
  // Characters beyond keep are still read, so that the next call begins on a new line.
  for (; c >= 0 && !endsLine(c); c = get())
    if (text.size() < keep) text += static_cast<char>(c);
  return !failed();
}

void ValueSource::startRead() {
  while (inLine_) {
    const int c = get();
    if (c < 0 || endsLine(c)) return;
  }
}

ValueSource::Got ValueSource::next(std::string_view& value) {
  int c = get();
  while (c >= 0 && (isSeparator(c) || endsLine(c))) c = get();
  if (c < 0) return Got::End;
  if (c == '/') return Got::Slash;
  value_.assign(1, static_cast<char>(c));
  cut_ = false;
  // The rest of the value, a run of the buffer at a time.
  while (at_ < end_ || refill()) {
    const char* const start = buffer_.get() + at_;
    const char* const stop = buffer_.get() + end_;
    const char* p = start;
    while (p < stop && !endsValue(static_cast<unsigned char>(*p))) ++p;
    const auto length = static_cast<std::size_t>(p - start);
    // For a value of 300 characters in one run, value_ already holds 1, room is 255 and length
    // 299: 255 are appended and cut_ is set.
    const std::size_t room = kLongestValue - value_.size();
    value_.append(start, std::min(length, room));
    cut_ = cut_ || length > room;
    at_ += length;
    // Stopping short of the run's end means a terminator was found, and it stays unread for the
    // next call. Otherwise the value may go on in the next buffer.
    if (p < stop) break;
  }
  // After a read error the partial value is dropped, whereas a value ended by the end of the file
  // is still delivered.
  if (failed()) return Got::End;
  value = value_;
  return Got::Value;
}

}  // namespace bw
