/*
 * Replays a string of key bytes through one read position, which key() moves on by a key and
 * line() by a line, so calls of the two can be mixed and no byte is read twice. Once the bytes are
 * used up, both return nullopt. keysFromFragment makes such a string from a page address.
 */
#include "web/script.h"

#include "presenters/pckeys.h"

namespace bw::web {

std::optional<vpc::KeyPress> KeyScript::key() {
  if (done()) return std::nullopt;
  const auto c = static_cast<unsigned char>(bytes_[at_++]);
  switch (c) {
    case '\r':
      // The LF of a CR LF goes with its CR; left behind, it would count as a second Enter.
      if (!done() && bytes_[at_] == '\n') ++at_;
      return present::pckey::kEnter;
    case '\n': return present::pckey::kEnter;
    case 8:
    case 127: return present::pckey::kBackspace;
    case 3: return present::pckey::kBreak;
    default: return vpc::KeyPress{c, 0};
  }
}

std::optional<KeyScript::Line> KeyScript::line() {
  if (done()) return std::nullopt;
  Line l;
  while (!done()) {
    const char c = bytes_[at_++];
    if (c == '\n') {
      l.ended = true;
      break;
    }
    if (c == 3) {
      l.brokenOff = true;
      break;
    }
    l.text += c;
  }
  // Without a closing LF a last CR stays in the text.
  if (l.ended && !l.text.empty() && l.text.back() == '\r') l.text.pop_back();
  return l;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> keysFromFragment(std::string_view fragment) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  constexpr std::string_view kKey = "keys=";
  if (!fragment.starts_with(kKey)) return std::nullopt;
  fragment.remove_prefix(kKey.size());
  std::string bytes;
  for (std::size_t k = 0; k < fragment.size(); ++k) {
    if (fragment[k] != '%') {
      bytes += fragment[k];
      continue;
    }
    const int hi = k + 1 < fragment.size() ? hexDigit(fragment[k + 1]) : -1;
    const int lo = k + 2 < fragment.size() ? hexDigit(fragment[k + 2]) : -1;
    // A cut-off or non-hex escape, such as "%4" at the end, voids the whole script. For "%1B", hi
    // 1 and lo 11 give byte 27.
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
    k += 2;
  }
  return bytes;
}

}  // namespace bw::web
