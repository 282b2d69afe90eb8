// A text file read value by value, as free-form reads take it, in bounded
// memory: the file passes through a fixed buffer and no line is ever held
// whole, so a file of any length is read in time linear in what is read.
// Lines end in LF, CR LF or a CR alone.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace bw {

class ValueSource {
 public:
  // The longest value kept; a longer one is cut there (see cut()). No number
  // needs nearly as many characters.
  static constexpr std::size_t kLongestValue = 256;

  ValueSource();
  ~ValueSource();
  ValueSource(const ValueSource&) = delete;
  ValueSource& operator=(const ValueSource&) = delete;

  // Opens a regular file for reading; false, with reason(), when the name is
  // no readable regular file.
  bool open(const std::string& path);

  // The next line as text, of which at most `keep` characters are kept;
  // false at the end of the file or when reading fails.
  bool textLine(std::string& text, std::size_t keep);

  // Begins a free-form read: it starts on a fresh line, so the rest of the
  // line of the value read last is passed over.
  void startRead();

  enum class Got { Value, Slash, End };

  // The next value of the read: separated by blanks, tabs or commas, on as
  // many lines as it takes (lines without a value are passed over). Slash
  // where a "/" ends the read; End at the end of the file or when reading
  // fails (then reason() is set). The value stays valid until the next call.
  Got next(std::string_view& value);

  bool cut() const { return cut_; }         // the value read last was longer than kLongestValue
  int lineNumber() const { return line_; }  // the line of the value read last, or the last line reached
  bool failed() const { return !reason_.empty(); }
  const std::string& reason() const { return reason_; }

 private:
  // The next byte, or -1 at the end; peek() leaves it unread.
  int peek() { return at_ < end_ || refill() ? static_cast<unsigned char>(buffer_[at_]) : -1; }
  int get() {
    const int c = peek();
    if (c < 0) return c;
    ++at_;
    if (!inLine_) {
      inLine_ = true;
      ++line_;
    }
    return c;
  }
  bool refill();
  bool endsLine(int c);  // c ends a line (a CR takes an LF after it along)

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0, end_ = 0;
  bool ended_ = false;
  bool inLine_ = false;  // a line has begun and its end is not read yet
  int line_ = 0;
  std::string value_;
  bool cut_ = false;
  std::string reason_;
};

}  // namespace bw
