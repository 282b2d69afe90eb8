// The BRACKWEN program: chooses a presenter for the virtual PC and runs the menu.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "menu/run.h"
#include "modules/module.h"
#include "presenters/headless.h"
#include "presenters/terminal.h"
#include "presenters/windowmodule.h"

namespace {

// The verbs that run the workbench, a module of its own that brings GDAL
// and FFTW, so that the menu starts without them.
constexpr std::string_view kWorkbenchVerbs[] = {
    "filter", "spectrum", "view", "menugrid", "info", "separate",
};

bool isWorkbenchVerb(const char* arg) {
  return std::find(std::begin(kWorkbenchVerbs), std::end(kWorkbenchVerbs), arg) != std::end(kWorkbenchVerbs);
}

// The workbench's commands, "filter, spectrum, view".
std::string commandList() {
  std::string names;
  for (const std::string_view verb : kWorkbenchVerbs) (names += names.empty() ? "" : ", ") += verb;
  return names;
}

constexpr const char* kUsage =
    "Usage: brackwen [--window | --terminal | --headless] [--colors 24bit|256|16]\n"
    "                [--snapshots DIR] [GRID]\n"
    "       brackwen filter|separate|spectrum|view|info ...\n"
    "                                           your own grids (each has --help)\n"
    "       brackwen menugrid INPUT OUTPUT.grd  a DSAA grid for the menu of any grid\n"
    "\n"
    "BRACKWEN separates anomalies on gravity and magnetic grids by wavenumber\n"
    "filtering. It is driven from a one-letter menu; see the README.\n"
    "\n"
    "Without an option it opens a window when a graphical display is at hand,\n"
    "else runs full-screen in the terminal, else (or when keys are piped in)\n"
    "headless.\n"
    "\n"
    "  GRID              a DSAA grid file, read at start as if chosen with N\n"
    "  --window          in a window of its own (Alt+Enter: full screen,\n"
    "                    F12: save a PNG of the screen as shown, here)\n"
    "  --terminal        full-screen in this terminal\n"
    "  --headless        keys and lines from standard input, a transcript of\n"
    "                    every screen on standard output\n"
    "  --colors MODE     colours in the terminal: 24bit, 256 or 16 (default:\n"
    "                    what COLORTERM and TERM say)\n"
    "  --snapshots DIR   with --headless or --window, write each picture as a\n"
    "                    PNG into DIR\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "The manual: man brackwen\n";

enum class Presenter { Automatic, Window, Terminal, Headless };

struct Options {
  Presenter presenter = Presenter::Automatic;
  std::string snapshots;
  bool colorsGiven = false;
  bw::present::ColourMode colours = bw::present::ColourMode::Ansi16;
  std::string grid;
};

int usageError(const std::string& message) {
  std::fprintf(stderr, "brackwen: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Parses the command line; returns the exit status to end with at once, or -1.
int parse(int argc, char** argv, Options& o) {
  bool optionsEnded = false;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (optionsEnded || a.empty() || a[0] != '-') {
      if (!o.grid.empty()) return usageError("name one grid file, not '" + o.grid + "' and '" + a + "'");
      o.grid = a;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const bool hasValue = k + 1 < argc;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("brackwen " BRACKWEN_VERSION);
      return 0;
    }
    Presenter forced = Presenter::Automatic;
    if (a == "--window") {
      forced = Presenter::Window;
    } else if (a == "--terminal") {
      forced = Presenter::Terminal;
    } else if (a == "--headless") {
      forced = Presenter::Headless;
    } else if (a == "--snapshots" && hasValue) {
      o.snapshots = argv[++k];
    } else if (a == "--colors" && hasValue) {
      const std::string mode = argv[++k];
      if (!bw::present::parseColourMode(mode, o.colours))
        return usageError("--colors takes 24bit, 256 or 16, not '" + mode + "'");
      o.colorsGiven = true;
    } else if (a == "--snapshots" || a == "--colors") {
      return usageError(a + " needs a value");
    } else {
      return usageError("unknown option '" + a + "'");
    }
    if (forced != Presenter::Automatic) {
      if (o.presenter != Presenter::Automatic && o.presenter != forced)
        return usageError("choose one of --window, --terminal and --headless");
      o.presenter = forced;
    }
  }
  if (o.presenter == Presenter::Terminal && !o.snapshots.empty())
    return usageError("--snapshots works with --headless and --window, not --terminal");
  return -1;
}

// The snapshot folder is checked at start as well: a picture that cannot be
// written is otherwise told only as the session goes, and the run ends as
// if all went well.
bool snapshotFolderUsable(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  const bool exists = std::filesystem::exists(dir, ec);
  std::fprintf(stderr, "brackwen: --snapshots %s: %s\n", dir.c_str(), exists ? "is not a folder" : "no such folder");
  return false;
}

// A word with neither a folder nor an extension, such as "frobnicate".
bool looksLikeACommand(const std::string& name) {
  return !name.empty() && name.find_first_of("./\\") == std::string::npos;
}

// A grid named at start is checked before the screen is taken, so that a
// mistyped name is told on the command line; a word that names no file was
// most likely meant as a command. Returns the exit status to end with, or -1.
int checkGrid(const std::string& name) {
  std::error_code ec;
  const char* reason = nullptr;
  if (!std::filesystem::exists(name, ec)) {
    if (looksLikeACommand(name)) {
      std::fprintf(stderr, "brackwen: '%s' is not a command (%s) nor a grid file; brackwen --help tells more\n",
                   name.c_str(), commandList().c_str());
      return 2;
    }
    reason = "no such file";
  } else if (std::filesystem::is_directory(name, ec)) {
    reason = "is a folder, not a grid file";
  }
  if (!reason) return -1;
  std::fprintf(stderr, "brackwen: %s: %s\n", name.c_str(), reason);
  return 1;
}

// Keys piped in or read from a file are a script for the headless presenter.
bool inputIsScripted() {
  struct stat st {};
  return fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode));
}

bool displayAtHand() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// The host of the run, as the options and the surroundings allow. Returns
// nullptr (with the reason told) when the presenter asked for cannot start.
std::unique_ptr<bw::vpc::Host> openHost(const Options& o, bw::vpc::Machine& pc) {
  const bool automatic = o.presenter == Presenter::Automatic;
  const bool scripted = automatic && inputIsScripted();
  if (o.presenter == Presenter::Window || (automatic && !scripted && displayAtHand())) {
#ifdef BRACKWEN_HAVE_WINDOW
    bw::present::WindowRequest request;
    request.snapshotDir = o.snapshots;
    std::string why;
    if (auto window = bw::present::openWindow(pc, request, why)) return window;
    if (!automatic) {
      std::fprintf(stderr, "brackwen: cannot start the window: %s\n", why.c_str());
      return nullptr;
    }
#else
    if (!automatic) {
      std::fputs("brackwen: cannot start the window: this build has no window presenter (built without SDL2)\n",
                 stderr);
      return nullptr;
    }
#endif
  }
  if (o.presenter == Presenter::Terminal ||
      (automatic && !scripted && o.snapshots.empty() && bw::present::terminalUnavailable().empty())) {
    try {
      bw::present::TerminalOptions to;
      to.colours = o.colorsGiven ? o.colours : bw::present::colourModeFromEnvironment();
      return std::make_unique<bw::present::TerminalHost>(pc, to);
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "brackwen: cannot start in the terminal: %s\n", e.what());
      return nullptr;
    }
  }
  bw::present::HeadlessOptions ho;
  ho.snapshotDir = o.snapshots;
  return std::make_unique<bw::present::HeadlessHost>(pc, std::cin, std::cout, std::cerr, ho);
}

int runWorkbench(int argc, char** argv) {
  std::string why;
  const bw::modules::Module workbench = bw::modules::Module::open("brackwen-workbench", why);
  using Entry = int(int, char**);
  Entry* entry = workbench ? workbench.function<Entry>("brackwen_workbench") : nullptr;
  if (!entry) {
    std::fprintf(stderr,
                 "brackwen: %s is not installed: it is a command of the workbench (the Debian package "
                 "brackwen-workbench; a build of it needs GDAL and FFTW): %s\n",
                 argv[1], why.empty() ? "no entry in the module" : why.c_str());
    return 1;
  }
  return entry(argc, argv);
}

// The run, from its presenter to its end; failures inside the run are the
// console's to report.
int runProgram(const Options& options) {
  const auto run = std::make_unique<bw::Run>();
  std::unique_ptr<bw::vpc::Host> host = openHost(options, run->pc);
  if (!host) return 1;
  run->pc.attach(host.get());
  const int status = run->runToEnd([&] {
    if (options.grid.empty())
      run->MAIN();
    else
      run->mainWithGrid(options.grid);
  });
  run->pc.attach(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && isWorkbenchVerb(argv[1])) return runWorkbench(argc, argv);
  Options options;
  if (const int exitNow = parse(argc, argv, options); exitNow >= 0) return exitNow;
  if (!options.grid.empty())
    if (const int refused = checkGrid(options.grid); refused >= 0) return refused;
  if (!options.snapshots.empty() && !snapshotFolderUsable(options.snapshots)) return 1;
  // What fails before the run starts (no memory for it, a presenter that
  // breaks while it opens) is said here, after every owner has let go.
  try {
    return runProgram(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brackwen: internal error: %s\n", e.what());
  } catch (...) {
    std::fputs("brackwen: internal error\n", stderr);
  }
  return bw::Console::kInternalError;
}
