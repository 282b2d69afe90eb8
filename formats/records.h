// Where records go: the console of the program, or whatever a caller gives
// in its place. A record's first character is its carriage control.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "formats/layout.h"

namespace bw {

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void writeRecord(std::string_view record) = 0;
};

// Writes records to `out`, in order.
void writeRecords(RecordSink& out, const std::vector<std::string>& records);

// Writes the records of a layout with its values to `out`.
template <class... Args>
void writeLayout(RecordSink& out, LayoutOf<Args...> layout, const Args&... values) {
  writeRecords(out, formatRecords(layout, values...));
}

}  // namespace bw
