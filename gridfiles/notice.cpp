#include "gridfiles/gridfiles.h"

#include <algorithm>

namespace bw {

namespace {

constexpr std::size_t kWidth = 80 - 14 - 1;  // leaves the last column free, so no line wraps by itself

}  // namespace

// A reason on lines of its own, cut at blanks to the width, and at each
// line feed it holds.
void Gridfiles::showReason(std::string_view reason) {
  while (!reason.empty()) {
    std::size_t cut = std::min(reason.find('\n'), reason.size());
    if (cut > kWidth) {
      cut = reason.rfind(' ', kWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kWidth;
    }
    show("(14X,A)", reason.substr(0, cut));
    reason.remove_prefix(cut);
    while (!reason.empty() && (reason.front() == ' ' || reason.front() == '\n')) reason.remove_prefix(1);
  }
}

void Gridfiles::reportWriteFailure(const std::string& name, const std::string& reason) {
  CLS();
  show("(////14X,'Yo, there was an error writing:'//24X,A32,/)", std::string_view(name));
  showReason(reason);
  pausePrompt(kWaitForEnter);
}

}  // namespace bw
