// What a key press costs the presenters: the terminal's update after one
// cell of the menu changed and after a picture changed, with the bytes it
// sends; the window's redraw of a full EGA picture (SDL offscreen driver,
// software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "presenters/termscreen.h"
#include "screen/vpc/machine.h"
#ifdef BRACKWEN_HAVE_WINDOW
#include "presenters/window.h"
#endif

namespace {

using namespace bw;

// An EGA picture with a dense wire frame in the three band colours.
void drawPicture(vpc::Machine& pc) {
  pc.setMode(16);
  for (int k = 0; k < 64; ++k)
    for (int x = 0; x < 400; ++x) {
      const std::uint8_t colour = k < 21 ? 9 : k < 42 ? 12 : 14;
      pc.writePixel(200 + x, 40 + k * 4 + (x * k) % 23, colour);
      pc.writePixel(200 + k * 6 + x % 7, 20 + x * 3 / 4, colour);
    }
}

void TerminalMenuKey(benchmark::State& state) {
  auto pc = std::make_unique<vpc::Machine>();
  for (int row = 2; row < 21; ++row) {
    pc->setCursor(row, 14);
    for (char c : std::string("X    Exit the program")) pc->dosCharOut(static_cast<std::uint8_t>(c));
  }
  present::TermScreen screen;
  screen.resize(170, 50);
  std::string out;
  screen.compose(*pc);
  screen.update(out, present::ColourMode::Truecolour);
  std::size_t bytes = 0;
  std::uint8_t ch = 'A';
  for (auto _ : state) {
    pc->setCursor(21, 40);
    pc->writeCharAttr(ch = ch == 'A' ? 'B' : 'A', 0x07, 1);  // the echo of a menu letter
    out.clear();
    screen.compose(*pc);
    screen.update(out, present::ColourMode::Truecolour);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalMenuKey);

void TerminalPicture(benchmark::State& state) {
  auto pc = std::make_unique<vpc::Machine>();
  drawPicture(*pc);
  present::TermScreen screen;
  screen.resize(170, 50);
  std::string out;
  std::size_t bytes = 0, fullBytes = 0;
  bool full = true;
  for (auto _ : state) {
    // Alternately the whole picture anew and one more line in it.
    if (full) screen.invalidate();
    pc->writePixel(210, 300, full ? 14 : 0);
    out.clear();
    screen.compose(*pc);
    screen.update(out, present::ColourMode::Truecolour);
    (full ? fullBytes : bytes) = out.size();
    full = !full;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_full"] = static_cast<double>(fullBytes);
  state.counters["bytes_changed"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalPicture);

#ifdef BRACKWEN_HAVE_WINDOW
void WindowPicture(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  vpc::Machine pc;
  drawPicture(pc);
  present::WindowOptions o;
  o.acceptVirtualDriver = true;
  present::WindowHost host(pc, o);
  pc.attach(&host);
  std::uint8_t colour = 14;
  for (auto _ : state) {
    pc.writePixel(210, 300, colour ^= 1);  // the picture changed: convert, upload, scale, show
    host.pause(0);
  }
  pc.attach(nullptr);
}
BENCHMARK(WindowPicture)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
