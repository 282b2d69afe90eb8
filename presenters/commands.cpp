/*
 * Starts a shell for one command line and waits until it is done. runOnTerminal lets the child
 * inherit the terminal and ignores the keyboard signals in this process meanwhile, while
 * runCaptured puts a pipe on the child's output and alternates between reading it and asking the
 * caller whether to go on. Both go through spawnShell, where an empty result means that a child
 * exists and must be waited for.
 */
#include "presenters/commands.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace bw::present {

namespace {

const char* shell() {
  const char* s = std::getenv("SHELL");
  return s && *s ? s : "/bin/sh";
}

// Spawns the shell with the given file actions; the child starts with the
// default handling of the interrupt and quit signals.
std::string spawnShell(const std::string& line, posix_spawn_file_actions_t* actions, pid_t& pid) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  // A signal ignored in this process would stay ignored in the child across exec, and Ctrl-C would
  // then not end a command run by runOnTerminal.
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {shell(), "-c", line.c_str(), nullptr};
  const int rc = posix_spawn(&pid, argv[0], actions, &attr, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::string("cannot run ") + argv[0] + ": " + std::strerror(rc);
  return "";
}

void waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Ignores the keyboard signals in this process while a command has the terminal.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &int_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~KeyboardSignalsIgnored() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }

 private:
  struct sigaction int_ {
  }, quit_{};
};

}  // namespace

std::string runOnTerminal(const std::string& line) {
  KeyboardSignalsIgnored ignored;
  pid_t pid = 0;
  std::string error = spawnShell(line, nullptr, pid);
  if (error.empty()) waitFor(pid);
  return error;
}

std::string runCaptured(const std::string& line, const std::function<void(std::string_view)>& output,
                        const std::function<bool()>& poll) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::string("cannot run the command: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  pid_t pid = 0;
  std::string error = spawnShell(line, &actions, pid);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held its own copy of the write end, read could never return 0 and the loop
  // below would not end.
  close(fds[1]);
  if (!error.empty()) {
    close(fds[0]);
    return error;
  }
  char buffer[4096];
  bool stopped = false;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    // The wait is at most 50 ms, so the caller's poll also gets its turn while the command is
    // silent.
    const int ready = ::poll(&p, 1, 50);
    if (ready > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR)) break;
      if (n > 0) output(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    // After SIGTERM poll is not called again, but reading goes on to end of file, so output still
    // in the pipe is delivered.
    if (!stopped && !poll()) {
      kill(pid, SIGTERM);
      stopped = true;
    }
  }
  close(fds[0]);
  waitFor(pid);
  return "";
}

}  // namespace bw::present
