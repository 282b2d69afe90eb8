/*
 * Supplies benchmarks with a run that answers its own prompts, with computed grids and with a
 * temporary folder. A ScriptedRun attaches one of its two hosts to the virtual PC, and type() must
 * load that host's input before a dialogue reads it. storeGrid prepares the stored spectrum that
 * restore later copies back.
 */
#include "bench/fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "screen/vpc/stop.h"

namespace bw::bench {

void QuietHost::type(std::string_view input) {
  input_ = input;
  next_ = 0;
}

vpc::KeyPress QuietHost::waitKey() {
  if (next_ >= input_.size()) throw EndOfInput{};
  const char c = input_[next_++];
  if (c == '\n' || c == '\r') return {13, 0x1C};
  return {static_cast<std::uint8_t>(c), 0};
}

std::string QuietHost::readLine() {
  if (next_ >= input_.size()) throw EndOfInput{};
  // A last line without a newline is taken whole, since npos is cut to the size. From "8\n4\n" the
  // first call returns "8" and leaves next_ at 2.
  const std::size_t end = std::min(input_.find('\n', next_), input_.size());
  std::string line = input_.substr(next_, end - next_);
  next_ = end + 1;
  for (char c : line + "\r\n") pc_.dosCharOut(static_cast<std::uint8_t>(c));
  return line;
}

ScriptedRun::ScriptedRun(Shown shown)
    : shown_(shown), sink_(&discard_), headless_(run_->pc, in_, sink_, sink_), quiet_(run_->pc) {
  run_->pc.attach(shown_ == Shown::Transcript ? static_cast<vpc::Host*>(&headless_) : &quiet_);
}

// Detached first, because the hosts are destroyed before run_, which is declared ahead of them.
ScriptedRun::~ScriptedRun() { run_->pc.attach(nullptr); }

void ScriptedRun::type(std::string_view input) {
  if (shown_ == Shown::Nothing) return quiet_.type(input);
  // Clears the end-of-input state an earlier dialogue may have left, which would block reading the
  // new string.
  in_.clear();
  in_.str(std::string(input));
}

void fillGrid(Blocks& b, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      const float x = static_cast<float>(j) / static_cast<float>(n), y = static_cast<float>(i) / static_cast<float>(n);
      // The bump peaks at x = 0.4, y = 0.6: for n = 64, near column 26 and row 38.
      b.WKRE(i, j) = 100.0f * std::exp(-8.0f * ((x - 0.4f) * (x - 0.4f) + (y - 0.6f) * (y - 0.6f))) +
                     5.0f * std::sin(37.0f * x + 11.0f * y) + 20.0f * x;
      b.WKIM(i, j) = 0.0f;
    }
}

Sizes storeGrid(Run& run, int n) {
  Sizes s;
  s.NROW = s.NCOL = n;
  fillGrid(run, n);
  run.SETUPFFT(s.MDROW, s.MDCOL, s.MDF, s.NTROW, s.NTCOL, s.NBIG, s.NROW, s.NCOL, run);
  for (float& p : run.PSPEC.v) p = 0;
  run.POWER2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL);
  run.ORGRID = {run.WKRE, run.WKIM};
  return s;
}

void restore(Blocks& b, const Sizes& s) { copyPlanes(b.ORGRE, b.ORGIM, b.WKRE, b.WKIM, s.NROW, s.NCOL); }

Scratch::Scratch() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "brackwen-bench-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) std::abort();
  path_ = buf.data();
}

Scratch::~Scratch() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bw::bench
