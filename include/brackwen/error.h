// The one exception of the library. Every function that fails throws an
// Error whose message names the file or field and the reason, in words for
// the user; its code tells a caller what kind of failure it was.
#pragma once
#include <stdexcept>
#include <string>

namespace brackwen {

enum class ErrorCode {
  InvalidArgument,  // a parameter the grid cannot take (a wavelength below two cells, ...)
  ReadFailed,       // a file that cannot be opened or is not a grid
  WriteFailed,      // an output that cannot be written; nothing was put in place
  NoMemory,         // not enough memory for the grid or its transform
  ComputeFailed,    // the work cannot be done on this grid (all blank, overflow, ...)
};

class Error : public std::runtime_error {
 public:
  Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace brackwen
