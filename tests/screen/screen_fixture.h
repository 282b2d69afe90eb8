// A fresh virtual PC whose keys come from a string.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "menu/menu.h"
#include "screen/presenters/headless.h"
#include "screen/vpc/machine.h"

namespace bw {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRun();
    vpc::machine().attach(&host_);
  }
  void TearDown() override { vpc::machine().attach(nullptr); }
  void keys(const std::string& k) {
    in_.str(k);
    in_.clear();
  }
  static vpc::Machine& pc() { return vpc::machine(); }
  // Row r of the text screen, trailing blanks removed, code 0 shown as '@'.
  static std::string row(int r) {
    std::string s;
    for (int c = 0; c < vpc::kTextCols; ++c) {
      const auto ch = pc().cell(r, c).ch;
      s += ch == 0 ? '@' : static_cast<char>(ch);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::istringstream in_;
  std::ostringstream out_, err_;
  present::HeadlessHost host_{vpc::machine(), in_, out_, err_};
};

}  // namespace bw
