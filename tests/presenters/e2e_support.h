// Running shell scripts and waiting for what they show, for the tests that
// drive the program through tmux and Xvfb.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace bw::testing {

// Runs a shell command line; returns its standard output.
inline std::string shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline bool haveTool(const std::string& name) { return shell("command -v " + name + " 2>/dev/null") != ""; }

// Polls `probe` until `done` holds of its result or the time is up; returns the last result.
inline std::string waitFor(const std::function<std::string()>& probe,
                           const std::function<bool(const std::string&)>& done, int seconds = 15) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string last = probe();
  while (!done(last) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    last = probe();
  }
  return last;
}

inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace bw::testing
