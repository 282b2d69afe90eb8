// What the two-dimensional transform tells its caller as it goes.
#pragma once
#include <cstddef>
#include <string_view>

#include "formats/records.h"

namespace bw {

// Told of each row and each column as soon as its transform is done: the
// `what` of the pass ("Transforming row ", "Transforming column "), the
// count k of the n rows or columns.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void done(std::string_view what, int k, int n) = 0;
};

// The console's way of showing it: one self-overwriting line that counts
// up, the record ('+',14X,'<what>',I3,' of ',I3), built without parsing a
// layout and without allocating, since it is written for every row and
// column.
class ProgressLine : public Progress {
 public:
  explicit ProgressLine(RecordSink& out) : out_(out) {}
  void done(std::string_view what, int k, int n) override;

 private:
  RecordSink& out_;
  // The record last built: a pass tells the same `what` and n for every
  // row or column, so only the counter k is written anew.
  char record_[80];
  std::size_t size_ = 0;
  std::size_t counterAt_ = 0;  // where k's field starts
  int n_ = 0;
  bool built_ = false;
};

}  // namespace bw
