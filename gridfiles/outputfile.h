// A text file written whole or not at all. The records are gathered in memory
// (a grid file holds at most some 66 KB) and put on the disk by commit():
//
//  - A new name gets an unnamed file in the target's folder, written, flushed
//    to the disk and only then linked under the name, so that no partial or
//    temporary file can ever be seen or left behind. Where the file system has
//    no unnamed files, a hidden temporary name is used instead, with the
//    terminating signals held until it is linked and removed.
//  - An existing file is written in place, so that it keeps its owner, group,
//    permission bits and hard links. It must be writable by the user (the
//    system checks this when it is opened) and must not be write-protected:
//    a file without any write permission bit is refused even for root, who
//    could otherwise write it. Its old content is kept in an unnamed scratch
//    file and written back if the new content cannot be written whole.
//  - A symbolic link stands for the file it points to; a link that points to
//    no file is refused rather than followed to create a file elsewhere.
//
// The terminating signals (INT, TERM, HUP, QUIT) are held while the disk is
// changed, so that such a signal ends the program only once the file is whole.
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
