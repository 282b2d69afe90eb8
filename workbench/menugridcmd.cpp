// brackwen menugrid INPUT OUTPUT.grd [--size 4|8|16|32|64]
//                   [--region XMIN,XMAX,YMIN,YMAX] [--quiet]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "workbench/args.h"
#include "workbench/blockmean.h"
#include "workbench/commands.h"
#include "workbench/options.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "menugrid",
    "INPUT OUTPUT.grd [--size 4|8|16|32|64]\n"
    "                         [--region XMIN,XMAX,YMIN,YMAX] [--quiet]",
    "Makes a DSAA grid that the menu reads (N) from any grid the workbench\n"
    "reads: the region is cut out and brought to SIZE x SIZE nodes by block\n"
    "means, blank nodes passed over.",
    "The region's cells are divided into SIZE x SIZE equal blocks; a cell\n"
    "across the edge of a block counts in part. What was done is told on\n"
    "standard error.",
};

// Filled by the option callbacks and parseMenugrid, and only read once the work starts. A region
// left unset means the whole grid.
struct MenugridJob {
  std::string input, output;
  int size = 0;  // 0: the largest that the region holds
  std::optional<Region> region;
  bool quiet = false;
};

// The callbacks hold a reference to job, so it has to outlive the returned options. Values are
// checked here, while parsing, so a bad one is refused before the input is read.
std::vector<Option> menugridOptions(MenugridJob& job) {
  return {
      {"--size", "N", "nodes each way: 4, 8, 16, 32 or 64 (default: the\nlargest the region holds)",
       [&job](const std::string& v) {
         const long n = parseWhole("--size", v);
         if (n != 4 && n != 8 && n != 16 && n != 32 && n != 64)
           throw UsageError("--size takes 4, 8, 16, 32 or 64, not " + v);
         job.size = static_cast<int>(n);
       }},
      {"--region", "XMIN,XMAX,YMIN,YMAX", "cut out the nodes within these coordinates\n(default: the whole grid)",
       [&job](const std::string& v) {
         std::vector<double> edges;
         std::istringstream in(v);
         // An empty part between two commas still reaches parseNumber, but getline yields no part
         // after a final comma: "0,10,0,5," gives four numbers, which is why the ending is tested
         // separately below.
         for (std::string part; std::getline(in, part, ',');) edges.push_back(parseNumber("--region", part));
         if (edges.size() != 4 || v.ends_with(","))
           throw UsageError("--region takes four numbers XMIN,XMAX,YMIN,YMAX, not '" + v + "'");
         // Written as negated comparisons so that a NaN edge is refused too, along with equal or
         // reversed edges.
         if (!(edges[0] < edges[1]) || !(edges[2] < edges[3]))
           throw UsageError("--region: XMIN must be below XMAX, and YMIN below YMAX");
         job.region = Region{edges[0], edges[1], edges[2], edges[3]};
       }},
      {"--quiet", "", "say nothing on standard error but errors", [&job](const std::string&) { job.quiet = true; }},
  };
}

// Returns false when help was asked for, with input and output unset. The two files are told apart
// by order alone, input first.
bool parseMenugrid(int argc, char** argv, MenugridJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.size() < 2) throw UsageError("give an input grid file and an output DSAA file");
  if (files.size() > 2) throw UsageError("unexpected argument '" + files[2] + "'");
  job.input = files[0];
  job.output = files[1];
  return true;
}

// What was done, on standard error.
void tell(const MenugridJob& job, const Grid& in, const BlockMean& b) {
  const Grid& g = b.grid;
  std::fprintf(stderr, "brackwen menugrid: %s, %d x %d nodes", job.input.c_str(), in.cols, in.rows);
  if (job.region) std::fprintf(stderr, ", region %d x %d nodes", b.regionCols, b.regionRows);
  // The block size is given in input nodes and need not be whole: a region of 48 x 40 nodes
  // brought to 32 x 32 has blocks of 1.5 x 1.25.
  std::fprintf(stderr, " -> %s, %d x %d nodes, each the mean of a block of %.3g x %.3g\n", job.output.c_str(), g.cols,
               g.rows, static_cast<double>(b.regionCols) / g.cols, static_cast<double>(b.regionRows) / g.rows);
  std::fprintf(stderr, "  X %.10g to %.10g (spacing %.10g), Y %.10g to %.10g (spacing %.10g)\n", g.xlo, g.xhi(), g.dx,
               g.ylo, g.yhi(), g.dy);
  if (b.blanksPassed > 0) std::fprintf(stderr, "  %zu blank nodes passed over in the means\n", b.blanksPassed);
  // The menu asks every length in grid intervals, the same along both axes.
  const double ratio = g.dx > g.dy ? g.dx / g.dy : g.dy / g.dx;
  // The ratio is the larger spacing over the smaller, so it is at least 1 whichever axis is
  // coarser. Spacings of 500 and 400 give 1.25 and bring the note; 420 and 400 give 1.05 and do
  // not.
  if (ratio > 1.1)
    std::fprintf(stderr,
                 "  note: the spacing differs by %.2f times between X and Y, and the menu takes lengths in grid "
                 "intervals; a --region as long as it is wide keeps them alike\n",
                 ratio);
}

}  // namespace

int menugridCommand(int argc, char** argv) {
  MenugridJob job;
  const std::vector<Option> options = menugridOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseMenugrid(argc, argv, job, options); },
      [&] {
        const Grid in = readGrid(job.input);
        int size = job.size;
        // Without --size the choice depends on the nodes inside the region, so it has to wait
        // until the grid is read.
        if (size == 0) {
          const NodeRange nodes = nodesIn(in, job.region);
          size = std::max(4, defaultMenuSize(nodes.rows(), nodes.cols()));  // below 4, blockMean says why
        }
        BlockMean b = blockMean(in, size, job.region);
        // The format is fixed, whatever extension the output name has.
        writeGrid(b.grid, job.output, "dsaa");
        // Told after the write, so a write that throws leaves no report of a grid that was not
        // made.
        if (!job.quiet) tell(job, in, b);
      },
      job.input);
}

}  // namespace brackwen::cli
