// A host for driving the surface display in tests: keys come from a string,
// and the picture on the screen is kept each time the program waits for a
// key on a graphics screen, with the cursor position at that moment.
#pragma once
#include <string>
#include <vector>

#include "presenters/frame.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"
#include "screen/vpc/stop.h"

namespace bw::testing {

struct Wait {
  int col, row;                      // where the cursor stood
  present::Frame picture;            // what the screen showed
  std::vector<std::uint8_t> pixels;  // its palette indices, row by row, 640 across
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * 640 + x]; }
};

class KeyHost : public vpc::Host {
 public:
  // With keepPictures false only the cursor positions of the waits are kept.
  KeyHost(vpc::Machine& pc, std::string keys, bool keepPictures = true)
      : pc_(pc), keys_(std::move(keys)), keep_(keepPictures) {
    pc_.attach(this);
  }
  ~KeyHost() override { pc_.attach(nullptr); }
  KeyHost(const KeyHost&) = delete;
  KeyHost& operator=(const KeyHost&) = delete;

  vpc::KeyPress waitKey() override {
    const vpc::Machine& pc = pc_;
    if (pc.graphics()) {
      Wait w{pc.cursorCol(), pc.cursorRow(), {}, {}};
      if (keep_) {
        w.picture = present::renderFrame(pc);
        for (int y = 0; y < pc.info().height; ++y)
          for (int x = 0; x < pc.info().width; ++x) w.pixels.push_back(pc.pixel(x, y));
      }
      waits.push_back(std::move(w));
    }
    if (next_ >= keys_.size()) throw EndOfInput{};
    const char c = keys_[next_++];
    return vpc::KeyPress{static_cast<std::uint8_t>(c == '\n' ? '\r' : c), 0};
  }
  std::string readLine() override { throw EndOfInput{}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}

  bool allKeysUsed() const { return next_ == keys_.size(); }

  std::vector<Wait> waits;

 private:
  vpc::Machine& pc_;
  std::string keys_;
  bool keep_;
  std::size_t next_ = 0;
};

}  // namespace bw::testing
