// The one way both programs put a file on the disk: grids and profiles of the
// menu, its pictures, and every output of the workbench. The policy:
//
//  - Folders, devices, FIFOs and sockets are refused as outputs, and so is a
//    file the user may not write, or one without any write permission bit
//    (even for root, who could write it).
//  - A symbolic link the user names is written through: the file it leads to
//    gets the output, and the link stays. One that leads nowhere is refused.
//    Names the program makes up itself (Naming::kMade) must be new: a link
//    or a file of that name is refused.
//  - A new file is written under no name (or a temporary one) and appears
//    complete. An existing file with one link is replaced by renaming the new
//    file over it, which first takes its owner, group, mode, ACLs and
//    extended attributes: a reader sees the old file or the new one, never
//    a mix. Where that cannot be (another user's file that this one may
//    write, a folder this user may not write) and for a file with several
//    hard links, the file is rewritten in place, its old bytes written back
//    if the new ones cannot be written whole.
//  - An output of several files (a header and its data file) has every file
//    checked before anything is written, and all are put in place or none.
//    A file of it may replace an existing one only when its main file
//    replaces one too; otherwise the existing file is not ours and the
//    output is refused.
//  - Temporaries are ".brackwen-partial-XXXXXX" beside the target, removed
//    on INT, TERM, HUP and QUIT, and by the next output in that folder when
//    KILL left one (files/temporaries.h). No message names one.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/error.h"
#include "files/fd.h"
#include "files/target.h"
#include "files/temporaries.h"

namespace bw::files {

// One file, written by the caller through fd() or path(), then commit()ted.
class FileOutput {
 public:
  explicit FileOutput(const std::string& name, Naming naming = Naming::kChosen);  // throws Error
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  int fd() const { return fd_.get(); }
  // A name of the new file for writers that take a path.
  const std::string& path() const { return path_; }
  // Appends to the new file; throws Error.
  void write(std::string_view data);
  // Puts the file in place; throws Error, the disk then as it was.
  void commit();

 private:
  Naming naming_;
  Target target_;
  Fd fd_;
  std::optional<Temporary> named_;  // where the file system has no unnamed files
  std::string path_;
  off_t written_ = 0;
};

// Writes `content` as the whole file `name`; the reason when it cannot
// (then the disk is as it was).
std::optional<std::string> writeWhole(const std::string& name, std::string_view content);

// An output that a writer (a library that takes a path) may spread over
// several files: the main one, named path(), and others beside it in the
// same fresh folder. commit() puts them all in place or none.
class StagedOutput {
 public:
  // Checks `name` and the files the format is known to write beside it
  // (`companions`, full names); throws Error.
  explicit StagedOutput(const std::string& name, const std::vector<std::string>& companions = {});
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  const std::string& path() const { return path_; }
  // The name the output goes to (a link's target when a link was named).
  const std::string& target() const { return target_.path; }
  // Declares a file beside the main one (a name, as `companions`) that
  // belongs to it whatever stands there: a side file of the main file's
  // own name, which may replace an old one even when the main file is new.
  void own(const std::string& companion) { owned_.push_back(companion); }
  // Throws Error, the disk then as it was.
  void commit();

 private:
  Target target_;
  std::vector<std::string> owned_;
  std::unique_ptr<Temporary> folder_;
  std::string path_;
};

}  // namespace bw::files
