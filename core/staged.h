// An output put in place whole or not at all. The writer writes under the
// final file name into a fresh folder beside the target; commit() moves every
// file written there (a format may write a header and a data file) into the
// target's folder. Until then the target is untouched, and whatever happens
// the fresh folder is removed.
#pragma once
#include <string>
#include "brackwen/error.h"

namespace brackwen {

class StagedOutput {
 public:
  explicit StagedOutput(const std::string& target);  // throws Error
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where the writer writes.
  const std::string& path() const { return staged_; }

  // Moves the written files into place; throws Error.
  void commit();

 private:
  std::string target_, folder_, staged_;
};

}  // namespace brackwen
