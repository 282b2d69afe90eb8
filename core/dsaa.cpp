#include "core/dsaa.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace brackwen {

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(ErrorCode::ReadFailed, path + ": cannot open the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error(ErrorCode::ReadFailed, path + ": cannot read the file");
  return text;
}

// Whitespace-separated fields of a text, with the line each is on.
class Fields {
 public:
  Fields(const std::string& path, const std::string& text) : path_(path), p_(text.data()), end_(p_ + text.size()) {}

  // The next field, or an empty view at the end of the text.
  std::string_view next() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == ',')) {
      if (*p_ == '\n') ++line_;
      ++p_;
    }
    const char* start = p_;
    while (p_ < end_ && !(*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == ',')) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
  }

  template <class T>
  T number(const std::string& what) {
    const std::string_view f = next();
    if (f.empty()) fail(what + ": the file ends here");
    T value{};
    const char* first = f.data();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, f.data() + f.size(), value);
    if (ec == std::errc::result_out_of_range && std::is_floating_point_v<T>) {
      // Beyond the range of the type: a blank for values, an error elsewhere.
      value = std::numeric_limits<T>::infinity();
      if (f.front() == '-') value = -value;
    } else if (ec != std::errc() || end != f.data() + f.size()) {
      fail(what + ": '" + std::string(f) + "' is not a number");
    }
    return value;
  }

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

Grid readDsaa(const std::string& path) {
  const std::string text = readWhole(path);
  Fields in(path, text);
  Grid g = header(in);
  try {
    g.z.resize(g.size());
  } catch (const std::bad_alloc&) {
    in.fail("not enough memory for " + std::to_string(g.cols) + " by " + std::to_string(g.rows) + " values");
  }
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const float v = in.number<float>("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
      g.at(r, c) = isBlank(v) ? std::numeric_limits<float>::quiet_NaN() : v;
    }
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
