#include "core/dsaa.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "core/workspace.h"

namespace brackwen {

namespace {

bool separator(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ','; }

// The number a field holds; false when it holds none. Below the range of
// the type: 0 or the nearest subnormal; beyond it: infinity of its sign (a
// blank for values, an error elsewhere).
template <class T>
bool toNumber(std::string_view f, T& value) {
  const char* first = f.data();
  const char* last = f.data() + f.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  if constexpr (std::is_floating_point_v<T>) {
    if (ec == std::errc::result_out_of_range && end == last) {
      double wide = 0;
      const auto [wideEnd, wideEc] = std::from_chars(first, last, wide);
      const bool negative = *first == '-';
      const T infinite = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
      if (wideEc == std::errc() && wideEnd == last)
        value = std::fabs(wide) > std::numeric_limits<T>::max() ? infinite : static_cast<T>(wide);
      else  // past double's range too: the exponent tells which way
        value = f.find_first_of("eE") != std::string_view::npos && f.find('-', f.find_first_of("eE")) != f.npos
                    ? (negative ? -T(0) : T(0))
                    : infinite;
      return true;
    }
  }
  return ec == std::errc() && end == last;
}

// Whitespace-separated fields of a file as it streams in, with the line
// each is on (64 bits: a file may have more than 2^31 lines).
class Fields {
 public:
  explicit Fields(Input& in) : in_(in) {}

  // The next field, or an empty one at the end of the file. A field longer
  // than any number is cut short (and then is not a number).
  std::string_view next() {
    int ch;
    while ((ch = get()) >= 0 && separator(static_cast<char>(ch)))
      if (ch == '\n') ++line_;
    fieldLine_ = line_;
    field_.clear();
    for (; ch >= 0 && !separator(static_cast<char>(ch)); ch = get())
      if (field_.size() < kLongest) field_ += static_cast<char>(ch);
    if (ch == '\n') ++line_;
    return field_;
  }

  // The next field as a number; what() names it in a refusal.
  template <class T, class What>
  T number(What what) {
    const std::string_view f = next();
    if (f.empty()) fail(std::string(what()) + ": the file ends here");
    T value{};
    if (!toNumber(f, value)) fail(std::string(what()) + ": '" + std::string(f) + "' is not a number");
    return value;
  }
  template <class T>
  T number(const char* what) {
    return number<T>([what] { return what; });
  }

  // The bytes read from the file but not yet taken as fields.
  std::string unread() const { return std::string(buffer_.data() + at_, size_ - at_); }

  [[noreturn]] void fail(const std::string& what) const {
    throw Error(ErrorCode::ReadFailed, in_.path() + ": line " + std::to_string(fieldLine_) + ": " + what);
  }

 private:
  static constexpr std::size_t kLongest = 64;

  int get() {
    if (at_ == size_) {
      size_ = in_.read(buffer_.data(), buffer_.size());
      at_ = 0;
      if (size_ == 0) return -1;
    }
    return static_cast<unsigned char>(buffer_[at_++]);
  }

  Input& in_;
  std::vector<char> buffer_ = std::vector<char>(65536);
  std::size_t at_ = 0, size_ = 0;
  std::string field_;
  std::int64_t line_ = 1, fieldLine_ = 1;
};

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

// Refuses a header that claims more values than the file can hold (each
// takes a character and a separator) before memory is set aside for them.
void checkClaim(const Input& in, const Grid& g, Fields& f) {
  if (!in.regular()) return;
  const double least = 2.0 * static_cast<double>(g.cols) * static_cast<double>(g.rows) - 1;
  if (least > static_cast<double>(in.size()))
    f.fail("the header claims " + std::to_string(g.cols) + " by " + std::to_string(g.rows) +
           " values, more than the file's " + std::to_string(in.size()) + " bytes can hold");
}

float value(float v) { return isBlank(v) ? std::numeric_limits<float>::quiet_NaN() : v; }

// The values of the text [begin, end), whole fields only, parsed in pieces
// in parallel into g.z from index `at`: the text cut at separators, the
// fields of each piece counted, then each piece parsed into its place. The
// number of fields, or -1 when one is not a number or there are more than
// the grid has room for.
long parallelValues(const char* begin, const char* end, Grid& g, std::size_t at) {
  constexpr long kBytesPerPiece = 1 << 20;
  const long pieces = std::clamp<long>((end - begin) / kBytesPerPiece, 1, workerThreads());
  std::vector<const char*> cut(static_cast<std::size_t>(pieces) + 1, end);
  cut[0] = begin;
  for (long k = 1; k < pieces; ++k) {
    const char* p = std::max(cut[k - 1], begin + (end - begin) * k / pieces);
    while (p < end && !separator(*p)) ++p;
    cut[k] = p;
  }
  std::vector<std::size_t> first(static_cast<std::size_t>(pieces) + 1, 0);
  runEach(pieces, [&](long k) {
    std::size_t n = 0;
    for (const char* p = cut[k]; p < cut[k + 1];) {
      while (p < cut[k + 1] && separator(*p)) ++p;
      if (p == cut[k + 1]) break;
      ++n;
      while (p < cut[k + 1] && !separator(*p)) ++p;
    }
    first[k + 1] = n;
  });
  for (long k = 0; k < pieces; ++k) first[k + 1] += first[k];
  if (at + first.back() > g.size()) return -1;
  std::atomic<bool> good = true;
  runEach(pieces, [&](long k) {
    std::size_t i = at + first[k];
    for (const char* p = cut[k]; p < cut[k + 1]; ++i) {
      while (p < cut[k + 1] && separator(*p)) ++p;
      if (p == cut[k + 1]) break;
      const char* start = p;
      while (p < cut[k + 1] && !separator(*p)) ++p;
      float v = 0;
      if (!toNumber(std::string_view(start, static_cast<std::size_t>(p - start)), v)) {
        good = false;
        return;
      }
      g.z[i] = value(v);
    }
  });
  return good ? static_cast<long>(first.back()) : -1;
}

// The values of a regular file after its header, read a slice of the file
// at a time (memory: the grid and one slice) and parsed in parallel. False
// when they are not exactly the grid's numbers (then the file is read again
// in turn, for the line, row and column of the refusal).
bool sliceValues(Input& in, Fields& f, Grid& g) {
  constexpr std::size_t kSlice = 32u << 20;
  std::string text = f.unread();
  std::size_t filled = 0;
  std::vector<char> buffer(1 << 20);
  bool ended = false;
  while (!ended) {
    while (text.size() < kSlice && !ended) {
      const std::size_t n = in.read(buffer.data(), buffer.size());
      ended = n == 0;
      text.append(buffer.data(), n);
    }
    // Whole fields only: the slice ends at its last separator.
    std::size_t cut = text.size();
    if (!ended)
      while (cut > 0 && !separator(text[cut - 1])) --cut;
    const long n = parallelValues(text.data(), text.data() + cut, g, filled);
    if (n < 0) return false;
    filled += static_cast<std::size_t>(n);
    text.erase(0, cut);
  }
  return filled == g.size();
}

// The values read in turn, with the line, row and column of a refusal.
void serialValues(Fields& f, Grid& g) {
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      g.z.push_back(
          value(f.number<float>([&] { return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1); })));
  // A DOS end-of-file mark may follow the last row.
  if (const std::string_view more = f.next(); !more.empty() && more != "\x1a")
    f.fail("'" + std::string(more) + "' after the last of the " + std::to_string(g.cols) + " by " +
           std::to_string(g.rows) + " values the header claims");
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
  auto fields = std::make_unique<Fields>(in);
  Grid g = header(*fields);
  checkClaim(in, g, *fields);
  const std::string refusal =
      "not enough memory for " + std::to_string(g.cols) + " by " + std::to_string(g.rows) + " values";
  try {
    if (in.regular()) {
      g.z.resize(g.size());
      if (sliceValues(in, *fields, g)) return g;
      // Read again in turn, for where the refusal lies.
      Input again(in.path());
      fields = std::make_unique<Fields>(again);
      header(*fields);
      g.z.clear();
      serialValues(*fields, g);
      return g;
    }
    // A pipe gives no size to check the claim against: the values are
    // stored as they come, so that memory follows what the file holds.
    g.z.reserve(std::min<std::size_t>(g.size(), 1 << 20));
    serialValues(*fields, g);
  } catch (const std::bad_alloc&) {
    fields->fail(refusal);
  } catch (const std::length_error&) {
    fields->fail(refusal);
  }
  return g;
}

DsaaWriter::DsaaWriter(const std::string& path, const Grid& header, float lo, float hi)
    : path_(path), cols_(header.cols), file_(std::fopen(path.c_str(), "wb"), std::fclose) {
  if (!file_) throw Error(ErrorCode::WriteFailed, path + ": cannot create the file");
  std::fprintf(file_.get(), "DSAA\r\n%d %d\r\n%.17g %.17g\r\n%.17g %.17g\r\n%.9g %.9g\r\n", header.cols, header.rows,
               header.xlo, header.xhi(), header.ylo, header.yhi(), static_cast<double>(lo), static_cast<double>(hi));
}

namespace {

// The text of a row: each value in the shortest form that reads back as the
// same 4-byte real, ten to a line, a blank line after the row.
void formatRow(const float* values, int cols, std::string& line) {
  line.clear();
  char number[32];
  for (int c = 0; c < cols; ++c) {
    const float v = std::isnan(values[c]) ? kSurferBlank : values[c];
    const auto res = std::to_chars(number, number + sizeof number, v);
    line.append(number, res.ptr);
    if (c % 10 == 9 || c == cols - 1) {
      line += "\r\n";
    } else {
      line += ' ';
    }
  }
  line += "\r\n";
}

}  // namespace

void DsaaWriter::put(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
    throw Error(ErrorCode::WriteFailed, path_ + ": cannot write");
}

void DsaaWriter::row(const float* values) {
  formatRow(values, cols_, line_);
  put(line_);
}

void DsaaWriter::rows(const float* values, int count) {
  // Batches of rows formatted in parallel, written in order.
  const int threads = threadsForNodes(static_cast<long>(count) * cols_, workerThreads());
  const int batch = std::min(count, threads * 16);
  std::vector<std::string> texts(static_cast<std::size_t>(batch));
  for (int r0 = 0; r0 < count; r0 += batch) {
    const int n = std::min(batch, count - r0);
    parallelRows(n, threads, [&](long from, long to) {
      for (long k = from; k < to; ++k)
        formatRow(values + static_cast<std::size_t>(r0 + k) * cols_, cols_, texts[static_cast<std::size_t>(k)]);
    });
    for (int k = 0; k < n; ++k) put(texts[static_cast<std::size_t>(k)]);
  }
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
  out.rows(g.z.data(), g.rows);
  out.finish();
}

}  // namespace brackwen
