// The layout notation in which every screen text, prompt and file line of
// BRACKWEN is written: a parenthesised list of items processed left to right.
//
//   'text'   the characters (an apostrophe inside is written twice)
//   nX       n blanks
//   /        end of the record (k slashes: k - 1 empty records between)
//   Iw       next integer, right-justified in w; w asterisks if it does not fit
//   Fw.d     next real with d decimals, right-justified in w
//   Aw, A    next text in w characters (left-justified), or in its own length
//   n(...)   a count before an item or a group repeats it
//
// The first character of each record is its carriage control (Console).
//
// A layout the program writes with is a Layout<Args...>: made at compile
// time from a literal and checked there against the kinds of its values, the
// way std::format checks its strings, so that a layout that does not fit its
// values fails the build. One reader of the notation serves both the check
// and the writing.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace bw {

using Value = std::variant<int, float, std::string_view>;

// The records the layout produces with the given values; a layout that does
// not fit them throws std::logic_error. (The checked way is Layout.)
std::vector<std::string> formatLayout(std::string_view layout, std::initializer_list<Value> values = {});

// One field of the Iw rule.
std::string formatI(int value, int w);

// One field of the Fw.d rule.
std::string formatF(float value, int w, int d);

namespace layout {

// The item letter of the field a value of type T fills.
template <class T>
constexpr char fieldOf() {
  if constexpr (std::is_same_v<T, int>)
    return 'I';
  else if constexpr (std::is_same_v<T, float>)
    return 'F';
  else if constexpr (std::is_same_v<T, std::string_view>)
    return 'A';
  else
    static_assert(sizeof(T) == 0, "a layout takes int, float and std::string_view values");
}

// Reads a layout and tells `out` what it holds, in order: out.character(c)
// for each character of a text, out.blanks(n), out.record() at a slash,
// out.field(item, w, d) for each field (once for each repetition; w or d is
// -1 where the layout gives none), and out.fail(why) for a layout that is
// not well formed (which must not return).
template <class Out>
class Reader {
 public:
  constexpr Reader(std::string_view src, Out& out) : src_(src), out_(out) {}

  constexpr void read() {
    skipBlanks();
    expect('(');
    const std::size_t bodyStart = pos_;
    const std::size_t bodyEnd = matchingParen(bodyStart);
    items(bodyStart, bodyEnd);
  }

 private:
  static constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

  constexpr void expect(char c) {
    if (pos_ >= src_.size() || src_[pos_] != c) out_.fail("unexpected character");
    ++pos_;
  }
  constexpr void skipBlanks() {
    while (pos_ < src_.size() && src_[pos_] == ' ') ++pos_;
  }
  // Position of the ')' closing the group whose body starts at `from`.
  constexpr std::size_t matchingParen(std::size_t from) {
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
    out_.fail("unbalanced parentheses");
    return src_.size();
  }
  constexpr int number() {
    int n = 0;
    bool any = false;
    while (pos_ < src_.size() && isDigit(src_[pos_])) {
      n = n * 10 + (src_[pos_++] - '0');
      any = true;
    }
    return any ? n : -1;
  }

  constexpr void items(std::size_t from, std::size_t to) {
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
        out_.record();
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
      if (pos_ >= to) out_.fail("count without item");
      const char item = upper(src_[pos_]);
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
          if (!counted) out_.fail("X needs a count");
          out_.blanks(count);
          break;
        case 'I':
        case 'A': {
          const int w = number();
          for (int k = 0; k < count; ++k) out_.field(item, w, -1);
          break;
        }
        case 'F': {
          const int w = number();
          expect('.');
          const int d = number();
          for (int k = 0; k < count; ++k) out_.field(item, w, d);
          break;
        }
        default: out_.fail("unknown item");
      }
    }
  }

  constexpr void text() {
    ++pos_;
    while (pos_ < src_.size()) {
      const char c = src_[pos_++];
      if (c == '\'') {
        if (pos_ < src_.size() && src_[pos_] == '\'') {
          out_.character('\'');
          ++pos_;
          continue;
        }
        return;
      }
      out_.character(c);
    }
    out_.fail("unterminated text");
  }

  std::string_view src_;
  std::size_t pos_ = 0;
  Out& out_;
};

// Compares the fields of a layout with the kinds of its values.
class Check {
 public:
  template <std::size_t N>
  constexpr explicit Check(const char (&fields)[N]) : fields_(fields), count_(N - 1) {}
  constexpr void character(char) {}
  constexpr void blanks(int) {}
  constexpr void record() {}
  constexpr void field(char item, int, int) {
    if (next_ == count_) fail("more fields than values");
    if (fields_[next_] != item) fail("a value of another kind than its field");
    ++next_;
  }
  // Reached only when the layout does not fit: a throw cannot be evaluated
  // at compile time, so the build stops here with the reason in the trace.
  constexpr void fail(const char* why) {
    if (why != nullptr) throw why;
  }
  constexpr void finish() {
    if (next_ != count_) fail("more values than fields");
  }

 private:
  const char* fields_;
  std::size_t count_;
  std::size_t next_ = 0;
};

}  // namespace layout

// A layout whose fields take values of the types Args, in order, all of
// them: a literal that does not fit does not compile.
template <class... Args>
class Layout {
 public:
  template <class S>
  requires std::is_convertible_v<const S&, std::string_view>
  consteval Layout(const S& text) : text_(text) {
    constexpr char fields[] = {layout::fieldOf<Args>()..., '\0'};
    layout::Check check(fields);
    layout::Reader<layout::Check>(text_, check).read();
    check.finish();
  }
  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// The layout of the values given, for parameters (the values' types are
// taken from the values alone).
template <class... Args>
using LayoutOf = Layout<std::type_identity_t<Args>...>;

// The records of a checked layout with its values.
template <class... Args>
std::vector<std::string> formatRecords(LayoutOf<Args...> layout, const Args&... values) {
  return formatLayout(layout.text(), {Value(values)...});
}

}  // namespace bw
