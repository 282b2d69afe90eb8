// The numbered PNG pictures a presenter writes of its graphics screens
// (DIR/screen-0001.png, ...), the same names whatever shows the program.
#pragma once
#include <ostream>
#include <string>

#include "presenters/frame.h"

namespace bw::present {

class Snapshots {
 public:
  explicit Snapshots(std::string dir) : dir_(std::move(dir)) {}

  bool enabled() const { return !dir_.empty(); }
  int written() const { return count_; }

  // Writes the next picture into a new file; one that exists already (or a
  // link of that name) is not replaced. A failure is reported on `errors`.
  void write(const Frame& frame, std::ostream& errors);

 private:
  std::string dir_;
  int count_ = 0;
};

}  // namespace bw::present
