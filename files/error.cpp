/*
 * Turns errno into an Error, saving it first because building the sentence may change it.
 */
#include "files/error.h"

#include <cerrno>
#include <cstring>

namespace bw::files {

Error systemError(const char* what) {
  const int code = errno;
  return Error(Reason::kSystem, std::string("The file ") + what + ": " + std::strerror(code) + ".", code);
}

}  // namespace bw::files
