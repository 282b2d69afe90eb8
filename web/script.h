// A script of keys, read the way the headless presenter reads its standard
// input: at a key wait the next byte is one key (CR, LF or CR LF is Enter,
// 8 and 127 Backspace, 3 Ctrl-Break); at a console read the bytes up to the
// next LF are one line (a CR before it dropped; byte 3 is Ctrl-C).
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "screen/vpc/host.h"

namespace bw::web {

class KeyScript {
 public:
  explicit KeyScript(std::string bytes = {}) : bytes_(std::move(bytes)) {}

  bool done() const { return at_ >= bytes_.size(); }

  // The next key; none once the script is done.
  std::optional<vpc::KeyPress> key();

  // The next line. Also the bytes left when the script ends without a line
  // end, so that a script may end with a line half typed.
  struct Line {
    std::string text;
    bool ended = false;      // a line end closed it
    bool brokenOff = false;  // byte 3 (Ctrl-C) came before the line end
  };
  std::optional<Line> line();

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// The script in a page address's "#keys=..." part: the bytes, percent-decoded
// ("%0D" is CR, "+" is itself). None when the address has no such part or
// it is malformed.
std::optional<std::string> keysFromFragment(std::string_view fragment);

}  // namespace bw::web
