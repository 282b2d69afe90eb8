// brackwen view INPUT --png FILE [--azimuth DEG] [--elevation DEG] [--size WxH]
// brackwen view INPUT --map (--png FILE | --svg FILE) [--palette NAME] [--shade AZ,ALT]
//                     [--panels IN2,IN3] [--size W[xH]]
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/labels.h"
#include "workbench/mapview.h"
#include "workbench/options.h"
#include "workbench/wireframe.h"

namespace brackwen::cli {

namespace {

// The 64 profiles named in this text are kMostNodes in wireframe.cpp; the two have to change
// together.
constexpr VerbText kText{
    "view",
    "INPUT --png FILE [--azimuth DEG] [--elevation DEG] [--size WxH]\n"
    "       brackwen view INPUT --map (--png FILE | --svg FILE) [--palette NAME]\n"
    "                     [--shade AZ,ALT] [--panels IN2,IN3] [--size W[xH]]",
    "Draws the grid as a perspective surface with hidden lines removed, as the\n"
    "menu does, into a PNG picture; large grids are drawn as means of blocks of\n"
    "nodes, at most 64 profiles each way. With --map, draws it as a map instead:\n"
    "its values in colour, north up, with axes in map units, the file's name and\n"
    "a colour bar, into a PNG or an SVG picture (or both).",
    "Blank nodes are grey on the map. --panels puts more grids beside the first\n"
    "(an input, its regional and its residual, say) on one colour scale.",
};

// The map's default width: one map, or a width for each of the panels.
constexpr int kMapWidth = 1000, kPanelWidth = 440, kPanelMargins = 160;

// The option callbacks fill this while the command is read, parseView checks it, and the drawing
// then only reads it. Both wire and style are kept because --map may come after options that
// either view uses.
struct ViewJob {
  std::string input, png, svg;
  bool map = false;
  WireView wire;
  MapStyle style;
  std::vector<std::string> panels;
  std::string size;                            // as given, or empty
  int band = 0;                                // of inputs of several bands
  std::vector<std::string> wireOnly, mapOnly;  // the options given that belong to one kind of view
};

// The range is checked while the number is still a long, so the cast to int cannot lose anything.
int side(const std::string& v) {
  const long n = parseWhole("--size", v);
  if (n < 64 || n > 8192) throw UsageError("--size: each side from 64 to 8192 pixels");
  return static_cast<int>(n);
}

// Cuts at every comma, so a file name that holds one cannot be given. "a.nc,b.nc" gives two names;
// "a.nc," gives a.nc and an empty name, which is refused, as is an empty list.
std::vector<std::string> split(const std::string& option, const std::string& list) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t comma; (comma = list.find(',', from)) != std::string::npos; from = comma + 1)
    out.push_back(list.substr(from, comma - from));
  // What follows the last comma, or the whole list when there is none.
  out.push_back(list.substr(from));
  if (std::find(out.begin(), out.end(), std::string()) != out.end())
    throw UsageError(option + ": '" + list + "' has an empty file name");
  return out;
}

// The callbacks hold job by reference, so job has to outlive the returned options. Each one checks
// only its own value; rules between options wait for parseView, when all of them are known.
std::vector<Option> viewOptions(ViewJob& job) {
  return {
      {"--png", "FILE", "the picture to write, PNG", [&job](const std::string& v) { job.png = v; }},
      bandOption(job.band),
      {"--size", "WxH",
       "size of the picture in pixels (default 640x392; for the\nmap 1000 wide, or 440 a panel; W alone keeps "
       "the\ngrid's shape)",
       [&job](const std::string& v) {
         // "800x600" sets both sides. For "800" find gives npos, substr takes the whole text and
         // the heights keep their defaults; the surface view refuses that form later, by looking
         // at job.size.
         const std::size_t x = v.find('x');
         job.size = v;
         job.wire.width = job.style.width = side(v.substr(0, x));
         if (x != std::string::npos) job.wire.height = job.style.height = side(v.substr(x + 1));
       }},
      {},
      {"--azimuth", "DEG", "direction of the eye, 0 to 360 (default 45)",
       [&job](const std::string& v) {
         job.wire.azimuth = parseNumber("--azimuth", v);
         if (job.wire.azimuth < 0 || job.wire.azimuth > 360)
           throw UsageError("--azimuth: give 0 to 360 degrees, not " + v);
         // Folded only after the range check, so 360 is accepted and means the same direction as
         // 0.
         if (job.wire.azimuth == 360) job.wire.azimuth = 0;
         // The name is kept because the value alone cannot show that the option was given: 45 may
         // be typed or the default.
         job.wireOnly.emplace_back("--azimuth");
       }},
      {"--elevation", "DEG", "height of the eye, 0 to 89.9 (default 45)",
       [&job](const std::string& v) {
         job.wire.elevation = parseNumber("--elevation", v);
         if (job.wire.elevation < 0 || job.wire.elevation > 89.9)
           throw UsageError("--elevation: give 0 to 89.9 degrees, not " + v);
         job.wireOnly.emplace_back("--elevation");
       }},
      {},
      {"--map", "", "draw a map of the values instead of the surface", [&job](const std::string&) { job.map = true; }},
      {"--svg", "FILE", "the map as an SVG picture (vector)",
       [&job](const std::string& v) {
         job.svg = v;
         job.mapOnly.emplace_back("--svg");
       }},
      {"--palette", "NAME",
       "viridis (default), or diverging: blue below zero, red\nabove, on a scale centred on zero (for residuals)",
       [&job](const std::string& v) {
         // Names are matched exactly, in lower case.
         if (v == "viridis")
           job.style.palette = Palette::Viridis;
         else if (v == "diverging")
           job.style.palette = Palette::Diverging;
         else
           throw UsageError("--palette takes viridis or diverging, not '" + v + "'");
         job.mapOnly.emplace_back("--palette");
       }},
      {"--shade", "AZ,ALT",
       "hill-shade the map, lit from azimuth AZ (degrees clockwise\nfrom north) at ALT degrees above the horizon",
       [&job](const std::string& v) {
         std::tie(job.style.azimuth, job.style.altitude) = parsePair("--shade", v);
         // Altitude 0 is refused while azimuth 0 and 360 are both accepted. shade is switched on
         // only once the pair has passed.
         if (job.style.azimuth < 0 || job.style.azimuth > 360 || job.style.altitude <= 0 || job.style.altitude > 90)
           throw UsageError("--shade: give an azimuth of 0 to 360 and an altitude above 0 up to 90 degrees");
         job.style.shade = true;
         job.mapOnly.emplace_back("--shade");
       }},
      {"--panels", "IN2,IN3", "more grids drawn beside INPUT, all on one colour scale",
       [&job](const std::string& v) {
         job.panels = split("--panels", v);
         job.mapOnly.emplace_back("--panels");
       }},
  };
}

// Checks what depends on several options, after all are read, so that their order in the command
// does not matter. When parseOptions returns false, that goes straight back to runVerb and no
// check is made.
bool parseView(int argc, char** argv, ViewJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  job.input = onlyInput(files);
  if (job.map) {
    // Options of the other kind of view are refused rather than ignored, and the message names the
    // first one given.
    if (!job.wireOnly.empty()) throw UsageError(job.wireOnly.front() + " turns the surface, not the map");
    if (job.png.empty() && job.svg.empty()) throw UsageError("give the map to write with --png FILE or --svg FILE");
    // Without --size the width grows with the number of maps, INPUT counted in: two names in
    // --panels give 160 + 440 * 3 = 1480 pixels, and INPUT alone gives 1000.
    if (job.size.empty())
      job.style.width =
          job.panels.empty() ? kMapWidth : kPanelMargins + kPanelWidth * static_cast<int>(job.panels.size() + 1);
  } else {
    if (!job.mapOnly.empty()) throw UsageError(job.mapOnly.front() + " draws on the map: add --map");
    if (job.png.empty()) throw UsageError("give the picture to write with --png FILE");
    // The surface needs both sides, since a width alone would leave the default height beside it.
    if (!job.size.empty() && job.size.find('x') == std::string::npos)
      throw UsageError("--size: '" + job.size + "' is not WIDTHxHEIGHT");
  }
  return true;
}

// Reads all the grids before drawing, INPUT first and then the panels in the order given, because
// writeMap takes them together. The one --band applies to every file.
void drawMaps(const ViewJob& job) {
  std::vector<std::string> paths{job.input};
  paths.insert(paths.end(), job.panels.begin(), job.panels.end());
  std::vector<MapPanel> panels;
  for (const std::string& path : paths) {
    Grid g = readGrid(path, job.band);
    // The title is made while g still holds its data; the next line moves g away.
    std::string title = gridTitle(g, path);
    panels.push_back({std::move(g), std::move(title)});
  }
  try {
    writeMap(panels, job.style, job.png, job.svg);
  } catch (const Error& e) {
    // Only a failed computation gets the input's name put in front, with its code kept; other
    // errors pass on unchanged.
    if (e.code() != ErrorCode::ComputeFailed) throw;
    throw Error(e.code(), job.input + ": " + e.what());
  }
}

}  // namespace

int viewCommand(int argc, char** argv) {
  ViewJob job;
  // The options and both lambdas refer to job, so it is declared first and lives until runVerb
  // returns. The drawing relies on parseView having filled and checked it.
  const std::vector<Option> options = viewOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseView(argc, argv, job, options); },
      [&] {
        if (job.map)
          drawMaps(job);
        else
          writeWireframe(readGrid(job.input, job.band), job.input, job.wire, job.png);
      },
      job.input);
}

}  // namespace brackwen::cli
