// Runs whole BRACKWEN sessions in this process, the way the headless
// presenter runs them: the keys and lines typed, the transcript of the
// screens, the console's error output and the exit status.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "menu/run.h"

namespace bw::testing {

struct Session {
  std::string transcript;    // every screen shown, as the headless presenter prints it
  std::string errors;        // the console's error output
  int status = -1;           // the exit status
  int snapshots = 0;         // PNG pictures written
  std::shared_ptr<Run> run;  // the run as it ended
};

struct SessionOptions {
  std::string snapshotDir;   // where pictures go; empty: none
  bool runCommands = false;  // run pause-prompt lines with the shell (else ignore them)
};

// Starts a fresh run (a new run object: every shared block and the virtual
// PC as at program start) and types `input`.
Session runSession(const std::string& input, const SessionOptions& options = {});

// The screens of a transcript, split at the separator lines.
std::vector<std::string> screensOf(const std::string& transcript);

// A temporary folder for one test, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

}  // namespace bw::testing
