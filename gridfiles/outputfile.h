// A text file of the menu (a grid, a profile) written whole or not at all:
// the records are gathered in memory (a grid file holds at most some 66 KB)
// and put on the disk by commit(), under the one policy of files/output.h.
#pragma once
#include <string>
#include <string_view>

namespace bw {

class OutputFile {
 public:
  explicit OutputFile(std::string target) : target_(std::move(target)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends one record and a carriage return and line feed.
  void line(std::string_view record);

  // Puts the file in place under the target's name; false, with reason(), when
  // it cannot (then the file system is as it was).
  bool commit();

  const std::string& reason() const { return reason_; }

 private:
  std::string target_;
  std::string content_;
  std::string reason_;
};

}  // namespace bw
