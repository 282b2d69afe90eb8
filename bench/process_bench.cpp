// The whole program: the built binary started in headless mode with its
// keys on standard input, from the start to the end of the process (wall
// time); the same session run inside this process; and the start beside
// GMT's, where GMT is installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Runs `argv` once with `input` on standard input, in `folder`, its
// output discarded; false when it could not be run or did not end with 0.
bool runProcess(const char* const* argv, const std::string& input, const std::string& folder) {
  const int in = ::open(input.c_str(), O_RDONLY);
  if (in < 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runProgram(const std::string& input, const std::string& folder) {
  const char* const argv[] = {BRACKWEN_PROGRAM, "--headless", nullptr};
  return runProcess(argv, input, folder);
}

// GMT's `gmt grdinfo`, found on the PATH, or empty.
std::string gmtProgram() {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (std::size_t at = 0; at <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    std::string candidate = folders.substr(at, end - at) + "/gmt";
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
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

// Our start to the first menu and exit, and GMT's start and read of a 64
// by 64 grid (`gmt grdinfo`, which a user might run instead), in turn, each
// process timed on its own. "ratio" is our time over GMT's.
void PairedWithGmt(benchmark::State& state, const std::string& gmt) {
  using Clock = std::chrono::steady_clock;
  ScriptedRun run;
  Scratch dir;
  const std::string keys = dir.file("keys"), grid = dir.file("grid.grd");
  std::ofstream(keys, std::ios::binary) << kScripts[0].keys;
  fillGrid(*run, 64);
  if (!run->WRITESRF(kDim, kDim, 64, 64, 0.0f, 630.0f, 0.0f, 630.0f, grid)) {
    state.SkipWithError("the grid could not be written");
    return;
  }
  const char* const grdinfo[] = {gmt.c_str(), "grdinfo", grid.c_str(), nullptr};
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool ranOurs = runProgram(keys, dir.path());
    const auto t1 = Clock::now();
    const bool ranTheirs = runProcess(grdinfo, keys, dir.path());
    const auto t2 = Clock::now();
    if (!ranOurs || !ranTheirs) {
      state.SkipWithError(ranOurs ? "gmt grdinfo did not read the grid" : "the program did not run to its normal end");
      return;
    }
    ours += t1 - t0;
    theirs += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  state.counters["ratio"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(theirs);
  state.counters["ours"] = std::chrono::duration<double>(ours).count() / static_cast<double>(state.iterations());
  state.counters["gmt"] = std::chrono::duration<double>(theirs).count() / static_cast<double>(state.iterations());
}

const bool registered = [] {
  if (const std::string gmt = gmtProgram(); !gmt.empty())
    benchmark::RegisterBenchmark("Process/StartPairedWithGmtGrdinfo", PairedWithGmt, gmt)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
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
