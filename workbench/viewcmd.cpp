// brackwen view INPUT --png FILE [--azimuth DEG] [--elevation DEG] [--size WxH]
#include <cstdio>
#include <string>

#include <cstdint>
#include <memory>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "core/staged.h"
#include "screen/vpc/host.h"
#include "screen/vpc/stop.h"
#include "surface/surface.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/options.h"
#include "workbench/picture.h"
#include "workbench/thin.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "view",
    "INPUT --png FILE [--azimuth DEG] [--elevation DEG]\n"
    "                     [--size WxH]",
    "Draws the grid as a perspective surface with hidden lines removed, as the\n"
    "menu does, into a PNG picture. Large grids are thinned to at most 64\n"
    "profiles each way; heights are measured from the grid's minimum.",
    "",
};

constexpr int kMostNodes = 64;  // the workspace of the surface display
constexpr int kEga = 9;
constexpr float kEgaWidth = 425, kEgaHeight = 232, kEgaRelief = 0.8f;
constexpr int kScreenW = 640, kScreenH = 350, kStrip = 42;

// The 16 colours of the EGA screen as 0xRRGGBB.
constexpr std::uint32_t kEgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct ViewJob {
  std::string input, png;
  double azimuth = 45, elevation = 45;
  int width = kScreenW, height = kScreenH + kStrip;
};

std::vector<Option> viewOptions(ViewJob& job) {
  return {
      {"--png", "FILE", "the picture to write", [&job](const std::string& v) { job.png = v; }},
      {"--azimuth", "DEG", "direction of the eye, 0 to 360 (default 45)",
       [&job](const std::string& v) {
         job.azimuth = parseNumber("--azimuth", v);
         if (job.azimuth < 0 || job.azimuth > 360) throw UsageError("--azimuth: give 0 to 360 degrees, not " + v);
         if (job.azimuth == 360) job.azimuth = 0;
       }},
      {"--elevation", "DEG", "height of the eye, 0 to 89.9 (default 45)",
       [&job](const std::string& v) {
         job.elevation = parseNumber("--elevation", v);
         if (job.elevation < 0 || job.elevation > 89.9)
           throw UsageError("--elevation: give 0 to 89.9 degrees, not " + v);
       }},
      {"--size", "WxH", "size of the picture in pixels (default 640x392)",
       [&job](const std::string& v) {
         const std::size_t x = v.find('x');
         if (x == std::string::npos) throw UsageError("--size: '" + v + "' is not WIDTHxHEIGHT");
         const long w = parseWhole("--size", v.substr(0, x)), h = parseWhole("--size", v.substr(x + 1));
         if (w < 64 || h < 64 || w > 8192 || h > 8192) throw UsageError("--size: each side from 64 to 8192 pixels");
         job.width = static_cast<int>(w);
         job.height = static_cast<int>(h);
       }},
  };
}

bool parseView(int argc, char** argv, ViewJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.empty()) throw UsageError("give an input grid file");
  if (files.size() > 1) throw UsageError("unexpected argument '" + files[1] + "'");
  job.input = files[0];
  if (job.png.empty()) throw UsageError("give the picture to write with --png FILE");
  return true;
}

// The virtual PC's host while a picture is drawn: nothing is typed, nothing shown.
class QuietHost : public bw::vpc::Host {
 public:
  bw::vpc::KeyPress waitKey() override { throw bw::EndOfInput{}; }
  std::string readLine() override { throw bw::EndOfInput{}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
};

bw::View viewFrom(double azimuth, double elevation) {
  bw::View v{};
  v.AZIM = static_cast<float>(azimuth);
  v.ELEV = elevation == 0 ? 0.00001f : static_cast<float>(elevation);
  bw::aimEye(v);
  return v;
}

std::string fixed(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", v);
  return s;
}

Picture render(const Grid& g, const ViewJob& job) {
  const Thinned t = thin(g, kMostNodes);
  // Node (i, j) of the display is row i, column j of the thinned grid.
  const auto display = std::make_unique<bw::Surface>();
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.cols; ++j)
      display->WKRE(i, j) = t.z[static_cast<std::size_t>(i - 1) * t.cols + (j - 1)] - t.minimum;
  QuietHost host;
  display->pc.attach(&host);
  int LINCOL = 0;
  display->drawSurface(viewFrom(job.azimuth, job.elevation), t.rows, t.cols, kEga, kEgaWidth, kEgaHeight, LINCOL,
                       kEgaRelief, t.minimum);
  Picture p(kScreenW, kScreenH + kStrip, 0);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) p.set(x, y, kEgaColours[display->pc.pixel(x, y) & 15]);
  display->pc.attach(nullptr);

  // The map-unit axes: the diagrams' x is the first index (rows, Y), their
  // y the second (columns, X).
  constexpr std::uint32_t kCyan = 0x55FFFF, kGreen = 0x55FF55, kWhite = 0xAAAAAA;
  p.line(0, kScreenH, kScreenW - 1, kScreenH, kWhite);
  p.text(8, kScreenH + 4, "x: Y " + fixed(g.ylo) + " to " + fixed(g.yhi()) + " (rows)", kCyan);
  p.text(336, kScreenH + 4, "y: X " + fixed(g.xlo) + " to " + fixed(g.xhi()) + " (columns)", kGreen);
  std::string note = "heights from the minimum " + fixed(t.minimum);
  if (t.step > 1) note += ", every " + std::to_string(t.step) + "th node";
  p.text(8, kScreenH + 4 + kCharHeight + 6, note, kWhite);
  return p;
}

}  // namespace

int viewCommand(int argc, char** argv) {
  ViewJob job;
  const std::vector<Option> options = viewOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseView(argc, argv, job, options); },
      [&] {
        const Grid g = readGrid(job.input);
        if (countBlanks(g) == g.size())
          throw Error(ErrorCode::ComputeFailed, job.input + ": every node of the grid is blank");
        Picture p = render(g, job);
        if (p.width() != job.width || p.height() != job.height) p = p.scaled(job.width, job.height);
        StagedOutput out(job.png);
        p.writePng(out.path());
        out.commit();
      },
      job.input);
}

}  // namespace brackwen::cli
