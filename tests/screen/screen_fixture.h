// A fresh screen layer, with its own virtual PC, whose keys come from a string.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "presenters/headless.h"
#include "screen/screen.h"

namespace bw {

class ScreenTest : public ::testing::Test, public Screen {
 protected:
  void SetUp() override { pc.attach(&host_); }
  void TearDown() override { pc.attach(nullptr); }
  void keys(const std::string& k) {
    in_.str(k);
    in_.clear();
  }
  // Row r of the text screen, trailing blanks removed, code 0 shown as '@'.
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < vpc::kTextCols; ++c) {
      const auto ch = pc.cell(r, c).ch;
      s += ch == 0 ? '@' : static_cast<char>(ch);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::istringstream in_;
  std::ostringstream out_, err_;
  present::HeadlessHost host_{pc, in_, out_, err_};
};

}  // namespace bw
