// The surface display of a 64 by 64 grid: DRAWIT's whole drawing into the
// virtual screen, once and after turns of the view; what the presenters do
// to show a changed picture; and, in the window, a key press to the redrawn
// picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/fixture.h"
#include "presenters/frame.h"
#include "presenters/png.h"
#include "presenters/termscreen.h"
#include "screen/vpc/machine.h"
#include "screen/vpc/stop.h"
#ifdef BRACKWEN_HAVE_WINDOW
#include <SDL.h>

#include "presenters/window.h"
#endif

namespace bw::bench {
namespace {

constexpr int kSize = 64;
constexpr int kTurns = 8;  // frames drawn per call in the turning benchmarks

// The display settings the adapter question gives.
struct Display {
  int ISCR;
  float PLTWID, PLTHGT, RELIEF;
};
constexpr Display kEga{9, 425.0f, 232.0f, 0.8f};
constexpr Display kCga{2, 400.0f, 125.0f, 1.0f};

void drawit(Run& run, const Display& d) {
  int LINCOL = 0;
  run.DRAWIT(kSize, kSize, d.ISCR, d.PLTWID, d.PLTHGT, LINCOL, d.RELIEF);
}

// One call: the mode switch, the frame, legends and surface, the prompt,
// and back to the text screen.
void DRAWIT_Once(benchmark::State& state, const Display& d) {
  ScriptedRun run;
  fillGrid(*run, kSize);
  for (auto _ : state) {
    run.type("x");
    drawit(*run, d);
  }
}
BENCHMARK_CAPTURE(DRAWIT_Once, EGA, kEga);
BENCHMARK_CAPTURE(DRAWIT_Once, CGA, kCga);

// The keys of kTurns - 1 turns (R at the prompt, then B: 30 degrees
// clockwise) and the key that leaves the display.
std::string turningKeys() {
  std::string keys;
  for (int k = 1; k < kTurns; ++k) keys += "RB";
  return keys + "x";
}

// A call in which the view is turned kTurns - 1 times: "per_frame" is the
// time of one whole drawing as after a turn.
void DRAWIT_Turning(benchmark::State& state, const Display& d) {
  ScriptedRun run;
  fillGrid(*run, kSize);
  const std::string keys = turningKeys();
  for (auto _ : state) {
    run.type(keys);
    drawit(*run, d);
  }
  state.counters["per_frame"] =
      benchmark::Counter(kTurns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(DRAWIT_Turning, EGA, kEga);

// Leaves the drawn EGA surface on the screen, the way a presenter finds it
// at the rotation prompt: no key is typed, so the display stops there.
void leaveSurfaceOnScreen(ScriptedRun& run) {
  fillGrid(*run, kSize);
  run.type("");
  try {
    drawit(*run, kEga);
  } catch (const FatalIoError&) {  // the end of the typed keys
  }
}

// The picture every presenter and snapshot shows, composed from the
// virtual screen.
void Presenter_RenderFrame(benchmark::State& state) {
  ScriptedRun run;
  leaveSurfaceOnScreen(run);
  for (auto _ : state) benchmark::DoNotOptimize(present::renderFrame(run->pc).rgb.data());
}
BENCHMARK(Presenter_RenderFrame);

// The terminal presenter's braille picture of a changed frame: composed,
// and every cell sent again.
void Presenter_TerminalPicture(benchmark::State& state) {
  ScriptedRun run;
  leaveSurfaceOnScreen(run);
  present::TermScreen screen;
  screen.resize(170, 50);
  std::string out;
  for (auto _ : state) {
    screen.invalidate();
    out.clear();
    screen.compose(run->pc);
    screen.update(out, present::ColourMode::Truecolour);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(Presenter_TerminalPicture);

// A snapshot as the headless presenter writes it at the rotation prompt:
// the picture composed and written as a PNG file.
void Snapshot_EGA(benchmark::State& state) {
  ScriptedRun run;
  leaveSurfaceOnScreen(run);
  Scratch dir;
  const std::string path = dir.file("screen.png");
  for (auto _ : state)
    if (!present::writePng(path, present::renderFrame(run->pc))) {
      state.SkipWithError("the snapshot could not be written");
      break;
    }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(Snapshot_EGA)->Unit(benchmark::kMillisecond);

#ifdef BRACKWEN_HAVE_WINDOW
// In the window (SDL's offscreen driver, software renderer): R typed at the
// prompt and B at the next, the view turned and drawn, the picture converted, uploaded,
// scaled and shown. "per_frame" is a key press to the redrawn picture.
void Window_KeyToPicture(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ScriptedRun run;
  fillGrid(*run, kSize);
  present::WindowOptions o;
  o.acceptVirtualDriver = true;
  std::unique_ptr<present::WindowHost> window;
  try {
    window = std::make_unique<present::WindowHost>(run->pc, o);
  } catch (const std::runtime_error& e) {
    state.SkipWithError(e.what());
    return;
  }
  run->pc.attach(window.get());
  const std::string keys = turningKeys();
  for (auto _ : state) {
    for (char c : keys) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = c;
      SDL_PushEvent(&e);
    }
    drawit(*run, kEga);
  }
  state.counters["per_frame"] =
      benchmark::Counter(kTurns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  run->pc.attach(nullptr);
}
BENCHMARK(Window_KeyToPicture)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace bw::bench
