// Why an output was refused or could not be put in place.
#pragma once
#include <stdexcept>
#include <string>

namespace bw::files {

enum class Reason {
  kSystem,          // a system call failed; code() holds its errno
  kNulInName,       // the name holds a NUL character
  kFolder,          // the name is a folder
  kNotRegular,      // a device, FIFO or socket
  kWriteProtected,  // no write permission bit at all
  kDanglingLink,    // a symbolic link to nothing
  kTaken,           // a made-up name that is already taken
  kForeign,         // a file of a multi-file output that this program did not write
};

// what() is a whole sentence for the user; it never names a temporary file.
class Error : public std::runtime_error {
 public:
  Error(Reason reason, const std::string& sentence, int code = 0)
      : std::runtime_error(sentence), reason_(reason), code_(code) {}
  Reason reason() const { return reason_; }
  int code() const { return code_; }

 private:
  Reason reason_;
  int code_;
};

// "The file cannot be WHAT: <the system's reason>.", from errno.
Error systemError(const char* what);

}  // namespace bw::files
