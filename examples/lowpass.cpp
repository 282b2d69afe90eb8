// lowpass INPUT OUTPUT WAVELENGTH: a grid low-passed by libbrackwen.
#include <brackwen/filter.h>
#include <brackwen/io.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lowpass INPUT OUTPUT WAVELENGTH\n");
    return 2;
  }
  try {
    brackwen::Grid g = brackwen::readGrid(argv[1]);
    brackwen::Operation lowpass{};
    lowpass.kind = brackwen::OpKind::LowPass;
    lowpass.a = std::atof(argv[3]);  // the wavelength, in the units of the coordinates
    brackwen::filterGrid(g, {lowpass}, brackwen::Treatment{});
    brackwen::writeGrid(g, argv[2], brackwen::outputFormat(argv[2], ""));
    std::printf("%s: %d by %d nodes low-passed at %s\n", argv[2], g.cols, g.rows, argv[3]);
  } catch (const brackwen::Error& e) {
    std::fprintf(stderr, "lowpass: %s\n", e.what());
    return 1;
  }
}
