#include "formats/layout.h"

#include <cctype>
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
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(value));
  std::string s = buf;
  // The "0" before the point is dropped when only that makes the field fit.
  if (static_cast<int>(s.size()) > w) {
    if (s.starts_with("0."))
      s.erase(0, 1);
    else if (s.starts_with("-0."))
      s.erase(1, 1);
  }
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

namespace {

class Formatter {
 public:
  Formatter(std::string_view layout, std::initializer_list<Value> values)
      : src_(layout), values_(values.begin()), end_(values.end()) {}

  std::vector<std::string> run() {
    skipBlanks();
    expect('(');
    const std::size_t bodyStart = pos_;
    const std::size_t bodyEnd = matchingParen(bodyStart);
    items(bodyStart, bodyEnd);
    records_.push_back(current_);
    return records_;
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::logic_error(std::string("layout ") + std::string(src_) + ": " + what);
  }
  void expect(char c) {
    if (pos_ >= src_.size() || src_[pos_] != c) fail("unexpected character");
    ++pos_;
  }
  void skipBlanks() {
    while (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;
  }
  // Position of the ')' closing the group whose body starts at `from`.
  std::size_t matchingParen(std::size_t from) const {
    int depth = 1;
    for (std::size_t p = from; p < src_.size(); ++p) {
      if (src_[p] == '\'') {
        for (++p; p < src_.size(); ++p)
          if (src_[p] == '\'') {
            if (p + 1 < src_.size() && src_[p + 1] == '\'')
              ++p;
            else
              break;
          }
        continue;
      }
      if (src_[p] == '(') ++depth;
      if (src_[p] == ')' && --depth == 0) return p;
    }
    fail("unbalanced parentheses");
  }
  int number() {
    int n = 0;
    bool any = false;
    while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) {
      n = n * 10 + (src_[pos_++] - '0');
      any = true;
    }
    return any ? n : -1;
  }
  const Value& next() {
    if (values_ == end_) fail("more items than values");
    return *values_++;
  }

  void items(std::size_t from, std::size_t to) {
    pos_ = from;
    while (true) {
      skipBlanks();
      if (pos_ >= to) return;
      const char c = src_[pos_];
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '/') {
        ++pos_;
        records_.push_back(current_);
        current_.clear();
        continue;
      }
      if (c == '\'') {
        text();
        continue;
      }
      int count = number();
      const bool counted = count >= 0;
      if (!counted) count = 1;
      skipBlanks();
      if (pos_ >= to) fail("count without item");
      const char item = static_cast<char>(std::toupper(static_cast<unsigned char>(src_[pos_])));
      if (item == '(') {
        const std::size_t bodyStart = pos_ + 1;
        const std::size_t bodyEnd = matchingParen(bodyStart);
        for (int k = 0; k < count; ++k) items(bodyStart, bodyEnd);
        pos_ = bodyEnd + 1;
        continue;
      }
      ++pos_;
      switch (item) {
        case 'X':
          if (!counted) fail("X needs a count");
          current_.append(static_cast<std::size_t>(count), ' ');
          break;
        case 'I': {
          const int w = number();
          for (int k = 0; k < count; ++k) current_ += formatI(std::get<int>(next()), w);
          break;
        }
        case 'F': {
          const int w = number();
          expect('.');
          const int d = number();
          for (int k = 0; k < count; ++k) current_ += formatF(std::get<float>(next()), w, d);
          break;
        }
        case 'A': {
          const int w = number();
          for (int k = 0; k < count; ++k) {
            const std::string_view s = std::get<std::string_view>(next());
            current_ += s;
            if (w > static_cast<int>(s.size())) current_.append(static_cast<std::size_t>(w) - s.size(), ' ');
          }
          break;
        }
        default:
          fail("unknown item");
      }
    }
  }

  void text() {
    ++pos_;
    while (pos_ < src_.size()) {
      const char c = src_[pos_++];
      if (c == '\'') {
        if (pos_ < src_.size() && src_[pos_] == '\'') {
          current_ += '\'';
          ++pos_;
          continue;
        }
        return;
      }
      current_ += c;
    }
    fail("unterminated text");
  }

  std::string_view src_;
  std::size_t pos_ = 0;
  const Value* values_;
  const Value* end_;
  std::vector<std::string> records_;
  std::string current_;
};

}  // namespace

std::vector<std::string> formatLayout(std::string_view layout, std::initializer_list<Value> values) {
  return Formatter(layout, values).run();
}

void writeLayout(RecordSink& out, std::string_view layout, std::initializer_list<Value> values) {
  for (const std::string& r : formatLayout(layout, values)) out.writeRecord(r);
}

}  // namespace bw
