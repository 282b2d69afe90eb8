/*
 * Turns a layout and its values into finished text records and passes records to a sink.
 * formatLayout lets the Reader walk the notation and call a Formatter, which builds the current
 * record and takes one value per field. A slash closes a record, and finish closes the last one.
 */
#include "formats/layout.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "formats/records.h"

namespace bw {

std::string formatI(int value, int w) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string formatF(float value, int w, int d) {
  if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(w), '*');
  // The largest 4-byte real has 39 digits before the point, so sign, point and terminator leave
  // room for 22 decimals.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(value));
  std::string s = buf;
  // The "0" before the point is dropped when only that makes the field fit.
  if (static_cast<int>(s.size()) > w) {
    // With w = 2 and d = 1, 0.5 becomes ".5"; -0.5 becomes "-.5", still too wide, and gives "**".
    if (s.starts_with("0."))
      s.erase(0, 1);
    else if (s.starts_with("-0."))
      s.erase(1, 1);
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

namespace {

// Writes the records of a layout with its values, as the reader reads it.
class Formatter {
 public:
  // Keeps only pointers into the value array, which must outlive this object.
  Formatter(std::string_view layout, std::initializer_list<Value> values)
      : layout_(layout), values_(values.begin()), end_(values.end()) {}

  // The last record is added even when empty, so "()" gives one empty record. Call it once, since
  // it moves the records out.
  std::vector<std::string> finish() {
    records_.push_back(current_);
    return std::move(records_);
  }

  void character(char c) { current_ += c; }
  void blanks(int n) { current_.append(static_cast<std::size_t>(n), ' '); }
  void record() {
    records_.push_back(current_);
    current_.clear();
  }
  void field(char item, int w, int d) {
    const Value& v = next();
    if (item == 'I') {
      current_ += formatI(std::get<int>(v), w);
    } else if (item == 'F') {
      current_ += formatF(std::get<float>(v), w, d);
    } else {
      const std::string_view s = std::get<std::string_view>(v);
      current_ += s;
      // A plain A arrives with w = -1 and so gets no padding.
      if (w > static_cast<int>(s.size())) current_.append(static_cast<std::size_t>(w) - s.size(), ' ');
    }
  }
  [[noreturn]] void fail(const char* what) const {
    throw std::logic_error(std::string("layout ") + std::string(layout_) + ": " + what);
  }

 private:
  const Value& next() {
    if (values_ == end_) fail("more items than values");
    return *values_++;
  }

  std::string_view layout_;
  const Value* values_;
  const Value* end_;
  std::vector<std::string> records_;
  std::string current_;
};

}  // namespace

std::vector<std::string> formatLayout(std::string_view layout, std::initializer_list<Value> values) {
  Formatter out(layout, values);
  layout::Reader<Formatter>(layout, out).read();
  return out.finish();
}

void writeRecords(RecordSink& out, const std::vector<std::string>& records) {
  for (const std::string& r : records) out.writeRecord(r);
}

}  // namespace bw
