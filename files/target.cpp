/*
 * Sorts an output name, without changing the disk, into one of three ways of writing it, or
 * throws. examine() makes the first cut by who chose the name. A name where a file is found goes
 * on to existing(), which vets the file and lets its link count decide between rename and
 * rewriting in place.
 */
#include "files/target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "files/error.h"

namespace bw::files {

namespace {

bool writeProtected(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// The file a chain of symbolic links ends at.
std::string resolved(const std::string& name) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(name.c_str(), nullptr), &std::free);
  if (!real) throw systemError("cannot be opened for writing");
  return real.get();
}

Target existing(const std::string& name, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) throw Error(Reason::kFolder, "It is a directory, not a file.");
  if (!S_ISREG(st.st_mode)) throw Error(Reason::kNotRegular, "It is not a regular file.");
  // Root may write any file; one without a write permission bit is kept for
  // all the same.
  if (writeProtected(st))
    throw Error(Reason::kWriteProtected, "The file is write-protected; it is not replaced.", EACCES);
  // A rename would not ask the system whether the file may be written.
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) throw systemError("cannot be opened for writing");
  struct stat link {};
  Target t;
  // The stat data describes the file behind a link, so the path must name that file too; a rename
  // over the link itself would replace the link.
  t.path = ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? resolved(name) : name;
  t.folder = folderOf(t.path);
  // With a count of 2, a rename would leave the other name on the old content.
  t.kind = st.st_nlink > 1 ? Target::Kind::kInPlace : Target::Kind::kReplace;
  t.old = st;
  return t;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the cut below would give an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

Target examine(const std::string& name, Naming naming) {
  if (name.find('\0') != std::string::npos) throw Error(Reason::kNulInName, "The name holds a NUL character.");
  struct stat st {};
  if (naming == Naming::kMade) {
    // lstat does not follow links, so even a dangling one counts as taken.
    if (::lstat(name.c_str(), &st) == 0)
      throw Error(Reason::kTaken, "A file of that name exists; it is not replaced.", EEXIST);
    if (errno != ENOENT) throw systemError("cannot be created");
  } else if (::stat(name.c_str(), &st) == 0) {
    return existing(name, st);
  } else if (errno != ENOENT) {
    throw systemError("cannot be opened for writing");
  } else if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    throw Error(Reason::kDanglingLink, "It is a symbolic link to a file that does not exist; it is not followed.");
  }
  // ENOENT also comes from a missing parent folder, which is not told apart here.
  Target t;
  t.path = name;
  t.folder = folderOf(name);
  return t;
}

}  // namespace bw::files
