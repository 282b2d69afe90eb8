// Runs single routines of the grid-file dialogue against a headless console:
// the lines typed come from a string, the screens go to a transcript.
#pragma once
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "gridfiles/gridfiles.h"
#include "presenters/headless.h"
#include "screen/vpc/machine.h"

namespace bw::testing {

class ConsoleTap {
 public:
  // Starts the virtual PC afresh and feeds it.
  explicit ConsoleTap(vpc::Machine& pc, const std::string& typed = "")
      : pc_(pc), in_(typed), host_(pc, in_, out_, err_, quiet()) {
    pc_.reset();
    pc_.attach(&host_);
  }
  ~ConsoleTap() { pc_.attach(nullptr); }
  ConsoleTap(const ConsoleTap&) = delete;
  ConsoleTap& operator=(const ConsoleTap&) = delete;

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

  vpc::Machine& pc_;
  std::istringstream in_;
  std::ostringstream out_, err_;
  present::HeadlessHost host_;
};

// The grid-file routines over fresh blocks and a fresh virtual PC, for each test.
class GridfilesTest : public ::testing::Test, public Gridfiles {};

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
