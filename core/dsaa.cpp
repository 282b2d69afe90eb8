#include "core/dsaa.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

namespace brackwen {

namespace {

bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// Whitespace-separated fields of a streamed text, with the line each is on.
class Fields {
 public:
  explicit Fields(Input& in) : in_(in) {}

  // The next field, or an empty one at the end of the text. A field longer
  // than any number is cut short (and then is not a number).
  std::string_view next() {
    int c;
    while ((c = get()) >= 0 && separator(static_cast<char>(c)))
      if (c == '\n') ++line_;
    fieldLine_ = line_;
    field_.clear();
    for (; c >= 0 && !separator(static_cast<char>(c)); c = get())
      if (field_.size() < kLongest) field_ += static_cast<char>(c);
    if (c == '\n') ++line_;
    return field_;
  }

  template <class T>
  T number(const std::string& what) {
    const std::string_view f = next();
    if (f.empty()) fail(what + ": the file ends here");
    T value{};
    const char* first = f.data();
    const char* last = f.data() + f.size();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    if constexpr (std::is_floating_point_v<T>)
      if (ec == std::errc::result_out_of_range) return outOfRange<T>(first, last);
    if (ec != std::errc() || end != last) fail(what + ": '" + std::string(f) + "' is not a number");
    return value;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw Error(ErrorCode::ReadFailed, in_.path() + ": line " + std::to_string(fieldLine_) + ": " + what);
  }

 private:
  static constexpr std::size_t kLongest = 64;

  // A number past the type's range: below it, 0 or the nearest subnormal;
  // beyond it, infinite (a blank for values, an error elsewhere).
  template <class T>
  static T outOfRange(const char* first, const char* last) {
    double wide = 0;
    const auto [end, ec] = std::from_chars(first, last, wide);
    const bool negative = *first == '-';
    const T infinite = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (ec == std::errc() && end == last)
      return std::fabs(wide) > std::numeric_limits<T>::max() ? infinite : static_cast<T>(wide);
    const std::string_view text(first, static_cast<std::size_t>(last - first));
    const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    return tiny ? (negative ? -T(0) : T(0)) : infinite;
  }

  int get() {
    if (at_ == size_) {
      size_ = in_.read(buffer_, sizeof buffer_);
      at_ = 0;
      if (size_ == 0) return -1;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
  }

  Input& in_;
  char buffer_[65536];
  std::size_t at_ = 0, size_ = 0;
  std::string field_;
  std::int64_t line_ = 1, fieldLine_ = 1;
};

// Refuses a header that claims more values than the file can hold (each
// takes a character and a separator) before memory is set aside for them.
void checkClaim(const Input& in, const Grid& g, Fields& f) {
  if (!in.regular()) return;
  const double least = 2.0 * static_cast<double>(g.cols) * static_cast<double>(g.rows) - 1;
  if (least > static_cast<double>(in.size()))
    f.fail("the header claims " + std::to_string(g.cols) + " by " + std::to_string(g.rows) +
           " values, more than the file's " + std::to_string(in.size()) + " bytes can hold");
}

}  // namespace

bool looksLikeDsaa(std::string_view head) { return head.substr(0, 4) == "DSAA"; }

bool looksLikeDsaa(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  try {
    Input in(path);
    return looksLikeDsaa(in.head(4));
  } catch (const Error&) {
    return false;
  }
}

namespace {

// The header fields, read from `in`.
Grid header(Fields& in) {
  if (in.next() != "DSAA") in.fail("the file does not start with DSAA");
  Grid g;
  g.cols = in.number<int>("the number of columns (NX)");
  g.rows = in.number<int>("the number of rows (NY)");
  if (g.cols < 2 || g.rows < 2)
    in.fail("a grid needs at least 2 columns and 2 rows, not " + std::to_string(g.cols) + " by " +
            std::to_string(g.rows));
  const double xlo = in.number<double>("XLO"), xhi = in.number<double>("XHI");
  const double ylo = in.number<double>("YLO"), yhi = in.number<double>("YHI");
  in.number<double>("ZLO");
  in.number<double>("ZHI");
  if (!std::isfinite(xlo) || !std::isfinite(xhi) || !std::isfinite(ylo) || !std::isfinite(yhi))
    in.fail("the coordinate limits must be finite");
  g.xlo = xlo;
  g.ylo = ylo;
  g.dx = (xhi - xlo) / (g.cols - 1);
  g.dy = (yhi - ylo) / (g.rows - 1);
  return g;
}

}  // namespace

Grid readDsaaHeader(const std::string& path) {
  Input in(path);
  const auto fields = std::make_unique<Fields>(in);
  return header(*fields);
}

Grid readDsaa(const std::string& path) {
  Input in(path);
  return readDsaa(in);
}

Grid readDsaa(Input& in) {
  const auto fields = std::make_unique<Fields>(in);
  Fields& f = *fields;
  Grid g = header(f);
  checkClaim(in, g, f);
  try {
    // A pipe gives no size to check the claim against: the values are
    // stored as they come, so that memory follows what the file holds.
    g.z.reserve(in.regular() ? g.size() : std::min<std::size_t>(g.size(), 1 << 20));
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c) {
        const float v = f.number<float>("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
        g.z.push_back(isBlank(v) ? std::numeric_limits<float>::quiet_NaN() : v);
      }
  } catch (const std::bad_alloc&) {
    f.fail("not enough memory for " + std::to_string(g.cols) + " by " + std::to_string(g.rows) + " values");
  } catch (const std::length_error&) {
    f.fail("not enough memory for " + std::to_string(g.cols) + " by " + std::to_string(g.rows) + " values");
  }
  // A DOS end-of-file mark may follow the last row.
  if (const std::string_view more = f.next(); !more.empty() && more != "\x1a")
    f.fail("'" + std::string(more) + "' after the last of the " + std::to_string(g.cols) + " by " +
           std::to_string(g.rows) + " values the header claims");
  return g;
}

DsaaWriter::DsaaWriter(const std::string& path, const Grid& header, float lo, float hi)
    : path_(path), cols_(header.cols), file_(std::fopen(path.c_str(), "wb"), std::fclose) {
  if (!file_) throw Error(ErrorCode::WriteFailed, path + ": cannot create the file");
  std::fprintf(file_.get(), "DSAA\r\n%d %d\r\n%.17g %.17g\r\n%.17g %.17g\r\n%.9g %.9g\r\n", header.cols, header.rows,
               header.xlo, header.xhi(), header.ylo, header.yhi(), static_cast<double>(lo), static_cast<double>(hi));
}

void DsaaWriter::row(const float* values) {
  // Each value in the shortest form that reads back as the same 4-byte real,
  // ten to a line, a blank line after each row.
  line_.clear();
  char number[32];
  for (int c = 0; c < cols_; ++c) {
    const float v = std::isnan(values[c]) ? kSurferBlank : values[c];
    const auto res = std::to_chars(number, number + sizeof number, v);
    line_.append(number, res.ptr);
    if (c % 10 == 9 || c == cols_ - 1) {
      line_ += "\r\n";
    } else {
      line_ += ' ';
    }
  }
  line_ += "\r\n";
  if (std::fwrite(line_.data(), 1, line_.size(), file_.get()) != line_.size())
    throw Error(ErrorCode::WriteFailed, path_ + ": cannot write");
}

void DsaaWriter::finish() {
  if (std::fflush(file_.get()) != 0 || std::ferror(file_.get()))
    throw Error(ErrorCode::WriteFailed, path_ + ": cannot write");
  if (std::fclose(file_.release()) != 0) throw Error(ErrorCode::WriteFailed, path_ + ": cannot write");
}

void writeDsaa(const Grid& g, const std::string& path) {
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (const float v : g.z)
    if (!std::isnan(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (lo > hi) lo = hi = 0;
  DsaaWriter out(path, g, lo, hi);
  for (int r = 0; r < g.rows; ++r) out.row(&g.z[static_cast<std::size_t>(r) * g.cols]);
  out.finish();
}

}  // namespace brackwen
