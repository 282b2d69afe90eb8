// Helpers of the workbench tests: operations built as the command line
// builds them, a filter run in this process, and the program run whole.
#pragma once
#include <string>
#include <vector>

#include "workbench/grid.h"
#include "workbench/operations.h"
#include "workbench/pipeline.h"

namespace bw::wbtest {

wb::Operation lowPass(double wl);
wb::Operation highPass(double wl);
wb::Operation bandPass(double longest, double shortest);
wb::Operation bandReject(double longest, double shortest);
wb::Operation continuation(double h);
wb::Operation derivative(int n);
wb::Operation azimuth(float from, float to);

// The grid filtered, without a progress bar.
wb::Grid filtered(wb::Grid g, const std::vector<wb::Operation>& ops, bool mapUnits = true, bool mirror = true);

// Runs the program in `folder` with the arguments (a shell command line),
// its standard output and error together into `output`; returns the exit
// status.
int runProgram(const std::string& folder, const std::string& arguments, std::string& output);

// The whole program, as built.
std::string programPath();

}  // namespace bw::wbtest
