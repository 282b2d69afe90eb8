#include "gridfiles/outputfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace bw {

namespace {

std::string folderOf(const std::string& target) {
  const std::string parent = std::filesystem::path(target).parent_path().string();
  return parent.empty() ? "." : parent;
}

// A name that is a link stands for the file it points to, which is replaced.
std::string resolved(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char* real = ::realpath(target.c_str(), nullptr);
  if (real == nullptr) return target;
  std::string path = real;
  std::free(real);
  return path;
}

// The permissions of the file being replaced, or those a new file would get.
mode_t modeFor(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
  if (target_.find('\0') != std::string::npos) {
    reason_ = "The name holds a NUL character.";
    return;
  }
  target_ = resolved(target_);
  // Only a regular file is replaced: renaming over a device or a folder would
  // remove it rather than write to it.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    reason_ = S_ISDIR(st.st_mode) ? "It is a directory, not a file." : "It is not a regular file.";
    return;
  }
  std::string pattern = folderOf(target_) + "/.brackwen-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    fail("cannot be created");
    return;
  }
  temp_ = name.data();
  if (::fchmod(fd, modeFor(target_)) != 0 || (file_ = ::fdopen(fd, "wb")) == nullptr) {
    fail("cannot be created");
    ::close(fd);
    discard();
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::line(std::string_view record) {
  if (file_ == nullptr) return;
  if (std::fwrite(record.data(), 1, record.size(), file_) != record.size() || std::fputs("\r\n", file_) == EOF)
    fail("cannot be written");
}

bool OutputFile::commit() {
  if (file_ != nullptr && (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0)) fail("cannot be written");
  if (file_ != nullptr) {
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) fail("cannot be written");
  }
  if (reason_.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0) fail("cannot be put in place");
  if (reason_.empty()) temp_.clear();
  discard();
  return reason_.empty();
}

void OutputFile::fail(const char* what) {
  if (reason_.empty()) reason_ = std::string("The file ") + what + ": " + std::strerror(errno) + ".";
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void OutputFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace bw
