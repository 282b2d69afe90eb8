#include "presenters/lineedit.h"

#include "presenters/cp437.h"

namespace bw::present {

LineEditor::Effect LineEditor::take(vpc::KeyPress k) {
  if (k.ch == 13) {
    pc_.dosCharOut('\r');
    pc_.dosCharOut('\n');
    return Effect::Ended;
  }
  if (k.ch == 8) {
    if (line_.empty()) return Effect::Ignored;
    while ((static_cast<unsigned char>(line_.back()) & 0xC0) == 0x80) line_.pop_back();
    line_.pop_back();
    pc_.dosCharOut(8);
    pc_.dosCharOut(' ');
    pc_.dosCharOut(8);
    return Effect::RubbedOut;
  }
  // Control characters and keys without a character are not part of a line.
  if (k.ch < 32 || k.ch == 127) return Effect::Ignored;
  appendUtf8(line_, k.ch);
  pc_.dosCharOut(k.ch);
  return Effect::Typed;
}

}  // namespace bw::present
