// brackwen-icon: makes the program's icon from a screen picture of its
// demonstration surface. Used by the build only.
//
//   brackwen-icon SCREEN.png ICON.png SIZE LEFT,TOP,RIGHT,BOTTOM
//
// The last argument is the part of the screen that holds the surface (the
// legends and the prompt line lie outside it).
#include <cstdio>
#include <string>

#include "packaging/icon/iconcut.h"
#include "presenters/png.h"

namespace {

bool parseArea(const char* text, bw::icon::Area& a) {
  char end = 0;
  return std::sscanf(text, "%d,%d,%d,%d%c", &a.left, &a.top, &a.right, &a.bottom, &end) == 4 && a.right > a.left &&
         a.bottom > a.top;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  char end = 0;
  bw::icon::Area within;
  if (argc != 5 || std::sscanf(argv[3], "%d%c", &size, &end) != 1 || size < 16 || size > 1024 ||
      !parseArea(argv[4], within)) {
    std::fputs("usage: brackwen-icon SCREEN.png ICON.png SIZE LEFT,TOP,RIGHT,BOTTOM\n", stderr);
    return 2;
  }
  bw::present::Frame screen;
  if (!bw::present::readPng(argv[1], screen)) {
    std::fprintf(stderr, "brackwen-icon: cannot read %s as a PNG picture\n", argv[1]);
    return 1;
  }
  const bw::icon::Area lit = bw::icon::litArea(screen, within);
  if (lit.right <= lit.left) {
    std::fprintf(stderr, "brackwen-icon: %s shows nothing in %s\n", argv[1], argv[4]);
    return 1;
  }
  if (!bw::present::writePng(argv[2], bw::icon::squareIcon(screen, lit, size, 4))) {
    std::fprintf(stderr, "brackwen-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
