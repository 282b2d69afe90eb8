/*
 * Draws a one-line bar on standard error by rewriting the same terminal line, and clears it at the
 * end. Calls to at() may come as often as the caller likes: they are dropped until the job has run
 * for kMoment, and then between refreshes.
 */
#include "workbench/progress.h"

#include <unistd.h>

#include <cstdio>

namespace brackwen::cli {

namespace {
constexpr auto kMoment = std::chrono::milliseconds(500);
constexpr auto kRefresh = std::chrono::milliseconds(100);
constexpr int kWidth = 30;
}  // namespace

ProgressBar::ProgressBar(std::string verb, bool wanted)
    : verb_(std::move(verb)), enabled_(wanted && isatty(STDERR_FILENO)), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
  if (shown_) std::fputs("\r\033[K", stderr);
}

void ProgressBar::at(double fraction, const char* stage) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // last_ has no meaning until a bar has been drawn, hence the test of shown_ before it.
  if (now - start_ < kMoment || (shown_ && now - last_ < kRefresh)) return;
  last_ = now;
  shown_ = true;
  const int filled = static_cast<int>(fraction * kWidth + 0.5);
  std::string bar(static_cast<std::size_t>(kWidth), ' ');
  // The second bound keeps a fraction above 1 from writing past the end of the string.
  for (int k = 0; k < filled && k < kWidth; ++k) bar[static_cast<std::size_t>(k)] = '#';
  std::fprintf(stderr, "\r%s [%s] %3d%% %s\033[K", verb_.c_str(), bar.c_str(), static_cast<int>(fraction * 100 + 0.5),
               stage);
  std::fflush(stderr);
}

void ProgressBar::note(const std::string& text) {
  if (shown_) std::fputs("\r\033[K", stderr);
  std::fprintf(stderr, "brackwen %s: %s\n", verb_.c_str(), text.c_str());
  // With the bar marked as gone, the next at() may redraw it without waiting for kRefresh.
  shown_ = false;
}

}  // namespace brackwen::cli
