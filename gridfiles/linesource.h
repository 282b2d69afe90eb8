// A text file read line by line, with the reason when it cannot be.
#pragma once
#include <cstdio>
#include <string>

namespace bw {

class LineSource {
 public:
  LineSource() = default;
  ~LineSource();
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // Opens a regular file for reading; false, with reason(), when the name is
  // no readable regular file.
  bool open(const std::string& path);

  // The next line without its line end (LF or CR LF); false at the end of the
  // file, or when reading fails (then reason() is set).
  bool next(std::string& line);

  int lineNumber() const { return line_; }  // number of the line read last
  bool failed() const { return !reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  std::FILE* file_ = nullptr;
  int line_ = 0;
  std::string reason_;
};

}  // namespace bw
