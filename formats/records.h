// Where records go: the console of the program, or whatever a caller gives
// in its place. A record's first character is its carriage control.
#pragma once
#include <initializer_list>
#include <string_view>

#include "formats/layout.h"

namespace bw {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void writeRecord(std::string_view record) = 0;
};

// Writes the records of a layout with the given values to `out`.
void writeLayout(RecordSink& out, std::string_view layout, std::initializer_list<Value> values = {});

}  // namespace bw
