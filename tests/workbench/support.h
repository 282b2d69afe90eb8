// Helpers of the workbench tests: operations built as the command line
// builds them, a filter run in this process, and the program run whole.
#pragma once
#include <string>
#include <vector>

#include "brackwen/filter.h"
#include "brackwen/grid.h"
#include "brackwen/operations.h"

namespace bw::wbtest {

brackwen::Operation lowPass(double wl);
brackwen::Operation highPass(double wl);
brackwen::Operation bandPass(double longest, double shortest);
brackwen::Operation bandReject(double longest, double shortest);
brackwen::Operation continuation(double h);
brackwen::Operation derivative(int n);
brackwen::Operation azimuth(float from, float to);
// An operation of one kind and its numbers (a derivative along X, a
// Gaussian of wavelength a, a continuation by a damped by b, a magnitude).
brackwen::Operation operation(brackwen::OpKind kind, double a = 0, double b = 0);
brackwen::Operation reductionToPole(brackwen::Direction field, brackwen::Direction magnetization);

// The grid filtered, without a progress bar.
brackwen::Grid filtered(brackwen::Grid g, const std::vector<brackwen::Operation>& ops, bool mapUnits = true,
                        bool mirror = true);

// Runs the program in `folder` with the arguments (a shell command line),
// its standard output and error together into `output`; returns the exit
// status.
int runProgram(const std::string& folder, const std::string& arguments, std::string& output);

// The whole program, as built.
std::string programPath();

}  // namespace bw::wbtest
