// A text file written whole or not at all. The lines go to a temporary file
// in the folder of the target, which is renamed over the target only when
// every line has been written and flushed to the disk; a file of that name
// is replaced, keeping its permissions.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace bw {

class OutputFile {
 public:
  explicit OutputFile(std::string target);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends one record and a carriage return and line feed.
  void line(std::string_view record);

  // Puts the file in place under the target's name; false, with reason(), when
  // it cannot (nothing is then left behind).
  bool commit();

  const std::string& reason() const { return reason_; }

 private:
  void fail(const char* what);
  void discard();

  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::string reason_;
};

}  // namespace bw
