#include "core/dsaa.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "core/workspace.h"

namespace brackwen {

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw Error(ErrorCode::ReadFailed, path + ": cannot open the file");
  // In one read of the size the file has; a file that grows meanwhile is
  // read on to its end.
  std::string text;
  if (const std::streamoff size = in.tellg(); size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    in.seekg(0);
  }
  if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error(ErrorCode::ReadFailed, path + ": cannot read the file");
  return text;
}

bool separator(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ','; }

// The number a field holds; false when it holds none. Beyond the range of
// the type: infinity of its sign (a blank for values, an error elsewhere).
template <class T>
bool toNumber(std::string_view f, T& value) {
  const char* first = f.data();
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, f.data() + f.size(), value);
  if (ec == std::errc::result_out_of_range && std::is_floating_point_v<T>) {
    value = std::numeric_limits<T>::infinity();
    if (f.front() == '-') value = -value;
    return true;
  }
  return ec == std::errc() && end == f.data() + f.size();
}

// Whitespace-separated fields of a text, with the line each is on.
class Fields {
 public:
  Fields(const std::string& path, const std::string& text) : path_(path), p_(text.data()), end_(p_ + text.size()) {}

  // The next field, or an empty view at the end of the text.
  std::string_view next() {
    while (p_ < end_ && separator(*p_)) {
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    const char* start = p_;
    while (p_ < end_ && !separator(*p_)) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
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

  // Where the next field is looked for.
  const char* at() const { return p_; }
  const char* end() const { return end_; }

  [[noreturn]] void fail(const std::string& what) const {
    throw Error(ErrorCode::ReadFailed, path_ + ": line " + std::to_string(line_) + ": " + what);
  }

  int line() const { return line_; }

 private:
  const std::string& path_;
  const char* p_;
  const char* end_;
  int line_ = 1;
};

}  // namespace

bool looksLikeDsaa(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string_view(magic, 4) == "DSAA";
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
  // The header's six lines lie well inside the first 4 KiB.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Error(ErrorCode::ReadFailed, path + ": cannot open the file");
  std::string text(4096, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  Fields in(path, text);
  return header(in);
}

namespace {

float value(float v) { return isBlank(v) ? std::numeric_limits<float>::quiet_NaN() : v; }

// The values of the grid from the text [begin, end), parsed in pieces in
// parallel: the text cut at separators, the fields of each piece counted,
// then each piece parsed into its place. False when a field is not a
// number or the fields are too few; what follows the last value is not
// looked at, as the serial reading does not.
bool parallelValues(const char* begin, const char* end, Grid& g) {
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
  parallelRows(pieces, static_cast<int>(pieces), [&](long from, long to) {
    for (long k = from; k < to; ++k) {
      std::size_t n = 0;
      for (const char* p = cut[k]; p < cut[k + 1];) {
        while (p < cut[k + 1] && separator(*p)) ++p;
        if (p == cut[k + 1]) break;
        ++n;
        while (p < cut[k + 1] && !separator(*p)) ++p;
      }
      first[k + 1] = n;
    }
  });
  for (long k = 0; k < pieces; ++k) first[k + 1] += first[k];
  if (first.back() < g.size()) return false;
  std::atomic<bool> good = true;
  parallelRows(pieces, static_cast<int>(pieces), [&](long from, long to) {
    for (long k = from; k < to; ++k) {
      std::size_t i = first[k];
      for (const char* p = cut[k]; p < cut[k + 1] && i < g.size(); ++i) {
        while (p < cut[k + 1] && separator(*p)) ++p;
        const char* start = p;
        while (p < cut[k + 1] && !separator(*p)) ++p;
        float v = 0;
        if (!toNumber(std::string_view(start, static_cast<std::size_t>(p - start)), v)) {
          good = false;
          return;
        }
        g.z[i] = value(v);
      }
    }
  });
  return good;
}

}  // namespace

Grid readDsaa(const std::string& path) {
  const std::string text = readWhole(path);
  Fields in(path, text);
  Grid g = header(in);
  try {
    g.z.resize(g.size());
  } catch (const std::bad_alloc&) {
    in.fail("not enough memory for " + std::to_string(g.cols) + " by " + std::to_string(g.rows) + " values");
  }
  if (parallelValues(in.at(), in.end(), g)) return g;
  // A field that is not a number, or too few: read in turn for the line,
  // row and column of the refusal.
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      g.at(r, c) =
          value(in.number<float>([&] { return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1); }));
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
