// An output put in place whole or not at all, under the program's one
// output policy (files/output.h): the writer writes under the final file
// name into a fresh folder beside the target; commit() puts every file
// written there (a format may write a header and a data file) in place, or
// none. Until then the target is untouched, and whatever happens (a signal
// among it) the fresh folder is removed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "brackwen/error.h"

namespace bw::files {
class StagedOutput;
}

namespace brackwen {

class StagedOutput {
 public:
  // Checks the target and the files the format is known to write beside it
  // (`companions`, names in the target's folder); throws Error (WriteFailed).
  explicit StagedOutput(const std::string& target, const std::vector<std::string>& companions = {});
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where the writer writes.
  const std::string& path() const;

  // A writer's message with the temporary names put as the user knows them.
  std::string told(const std::string& message) const;

  // Puts the written files in place; throws Error (WriteFailed).
  void commit();

 private:
  std::string target_;
  std::unique_ptr<bw::files::StagedOutput> out_;
};

}  // namespace brackwen
