// What a name stands for when an output is written to it, and whether the
// policy (files/output.h) lets it be written.
#pragma once
#include <sys/stat.h>

#include <string>

namespace bw::files {

// Who chose the name: the user (W, E, the workbench) or the program itself
// (the numbered snapshots), whose names must be new and never links.
enum class Naming { kChosen, kMade };

struct Target {
  enum class Kind {
    kAbsent,   // no file of that name: created
    kReplace,  // a file with one link: replaced by rename
    kInPlace,  // a file with several hard links: rewritten in place
  };
  std::string path;    // where the file is written: the name, or the file a symbolic link leads to
  std::string folder;  // the folder of `path` ("." for a bare name)
  Kind kind = Kind::kAbsent;
  struct stat old {};  // the file there, unless kAbsent
};

// Examines a name; throws Error when the policy refuses it.
Target examine(const std::string& name, Naming naming);

// The folder part of a path, "." when it has none.
std::string folderOf(const std::string& path);

}  // namespace bw::files
