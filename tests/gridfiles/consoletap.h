// Runs single routines of the grid-file dialogue against a headless console:
// the lines typed come from a string, the screens go to a transcript.
#pragma once
#include <sstream>
#include <string>
#include <string_view>

#include "menu/menu.h"
#include "screen/presenters/headless.h"
#include "screen/vpc/machine.h"

namespace bw::testing {

class ConsoleTap {
 public:
  explicit ConsoleTap(const std::string& typed = "") : in_(typed), host_(vpc::machine(), in_, out_, err_, quiet()) {
    resetRun();
    vpc::machine().attach(&host_);
  }
  ~ConsoleTap() { vpc::machine().attach(nullptr); }

  // Every screen shown so far, and the console's error output (pause prompts).
  std::string transcript() {
    host_.finish();
    return out_.str();
  }
  std::string errors() const { return err_.str(); }

 private:
  static present::HeadlessOptions quiet() {
    present::HeadlessOptions o;
    o.runCommand = [](const std::string&) {};
    return o;
  }

  std::istringstream in_;
  std::ostringstream out_, err_;
  present::HeadlessHost host_;
};

// The text with every run of blanks and line ends made one blank, so that a
// message broken over screen lines is found whole.
inline std::string flattened(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!out.empty() && out.back() != ' ')) out += blank ? ' ' : c;
  }
  return out;
}

}  // namespace bw::testing
