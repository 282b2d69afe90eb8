// The BRACKWEN program: chooses a presenter for the virtual PC and runs the menu.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "menu/console/console.h"
#include "menu/menu.h"
#include "screen/presenters/headless.h"
#include "screen/vpc/machine.h"

namespace {

constexpr const char* kUsage =
    "Usage: brackwen [--headless] [--snapshots DIR]\n"
    "\n"
    "BRACKWEN separates anomalies on gravity and magnetic grids by wavenumber\n"
    "filtering. It is driven from a one-letter menu; see the README.\n"
    "\n"
    "  --headless        keys and lines from standard input, a transcript of\n"
    "                    every screen on standard output\n"
    "  --snapshots DIR   with --headless, write each picture as a PNG into DIR\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n";

struct Options {
  bool headless = false;
  std::string snapshots;
};

// Parses the command line; returns false (with a message) when it is wrong.
bool parse(int argc, char** argv, Options& o, int& exitNow) {
  exitNow = -1;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      exitNow = 0;
      return true;
    }
    if (a == "--version") {
      std::puts("brackwen 1.0.0");
      exitNow = 0;
      return true;
    }
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--snapshots" && k + 1 < argc) {
      o.snapshots = argv[++k];
    } else {
      std::fprintf(stderr, "brackwen: unknown option '%s'\n%s", a.c_str(), kUsage);
      exitNow = 2;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitNow = -1;
  parse(argc, argv, options, exitNow);
  if (exitNow >= 0) return exitNow;

  bw::vpc::Machine& pc = bw::vpc::machine();
  bw::present::HeadlessOptions ho;
  ho.snapshotDir = options.snapshots;
  bw::present::HeadlessHost host(pc, std::cin, std::cout, std::cerr, ho);
  pc.attach(&host);
  return bw::runToEnd(bw::MAIN);
}
