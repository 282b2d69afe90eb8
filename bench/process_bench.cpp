// The whole program: the built binary started in headless mode with its
// keys on standard input, from the start to the end of the process (wall
// time); and the same session run inside this process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "bench/fixture.h"
#include "tests/support/session.h"

extern char** environ;

namespace bw::bench {
namespace {

struct Script {
  const char* name;
  const char* keys;
};

// X alone: start, the first menu, and the program end. Then T (EGA, the
// surface shown and left with Enter), L with cutoff 8 (shown and left), W
// to a file, X.
const Script kScripts[] = {
    {"StartToMenuAndExit", "X"},
    {"Session_T_L_W_X", "T1\rL8\n\rWlow.grd\nX"},
};

// Runs the program once with `input` on standard input, in `folder`,
// its output discarded; false when it could not be run or did not end with 0.
bool runProgram(const std::string& input, const std::string& folder) {
  const int in = ::open(input.c_str(), O_RDONLY);
  if (in < 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const char* argv[] = {BRACKWEN_PROGRAM, "--headless", nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, BRACKWEN_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void process(benchmark::State& state, const Script& s) {
  Scratch dir;
  const std::string input = dir.file("keys");
  std::ofstream(input, std::ios::binary) << s.keys;
  for (auto _ : state)
    if (!runProgram(input, dir.path())) {
      state.SkipWithError("the program did not run to its normal end");
      break;
    }
}

void inProcess(benchmark::State& state, const Script& s) {
  Scratch dir;
  // The session writes its file where it is told; keep it in the scratch folder.
  std::string keys = s.keys;
  if (const auto w = keys.find("Wlow.grd"); w != std::string::npos) keys.replace(w + 1, 7, dir.file("low.grd"));
  for (auto _ : state)
    if (testing::runSession(keys).status != 0) {
      state.SkipWithError("the session did not end normally");
      break;
    }
}

const bool registered = [] {
  for (const Script& s : kScripts) {
    benchmark::RegisterBenchmark((std::string("Process/") + s.name).c_str(), process, s)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("InProcess/") + s.name).c_str(), inProcess, s)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace bw::bench
