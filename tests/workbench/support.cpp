/*
 * Builds filter operations for the tests, applies them to a copy of a grid in this process, and
 * runs the built program through a shell, collecting its output and exit status.
 */
#include "tests/workbench/support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

namespace bw::wbtest {

using brackwen::Operation;
using brackwen::OpKind;

Operation lowPass(double wl) { return {OpKind::LowPass, wl, 0, 0, {}}; }
Operation highPass(double wl) { return {OpKind::HighPass, wl, 0, 0, {}}; }
Operation bandPass(double longest, double shortest) { return {OpKind::BandPass, longest, shortest, 0, {}}; }
Operation bandReject(double longest, double shortest) { return {OpKind::BandReject, longest, shortest, 0, {}}; }
Operation continuation(double h) { return {OpKind::Continue, h, 0, 0, {}}; }
Operation derivative(int n) { return {OpKind::Derivative, 0, 0, n, {}}; }
// The slice is worked out here from both angles and travels with the operation.
Operation azimuth(float from, float to) { return {OpKind::Azimuth, from, to, 0, *brackwen::makeSlice(from, to).slice}; }

Operation operation(OpKind kind, double a, double b) { return {kind, a, b, 0, {}}; }
Operation reductionToPole(brackwen::Direction field, brackwen::Direction magnetization) {
  Operation op{OpKind::ReduceToPole, 0, 0, 0, {}};
  op.field = field;
  op.magnetization = magnetization;
  return op;
}

// Taken by value and filtered in place, so the caller's grid stays unchanged for further runs.
brackwen::Grid filtered(brackwen::Grid g, const std::vector<Operation>& ops, bool mapUnits, bool mirror) {
  brackwen::filterGrid(g, ops, {mapUnits, mirror});
  return g;
}

std::string programPath() { return std::string(BRACKWEN_BINARY_DIR) + "/menu/brackwen"; }

int runProgram(const std::string& folder, const std::string& arguments, std::string& output) {
  // With && the program does not start if cd fails; the shell's failure status is returned
  // instead.
  const std::string command = "cd '" + folder + "' && " + programPath() + " " + arguments + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  output.clear();
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
    output.append(buffer.data(), n);
  // Releasing first keeps the deleter from closing the pipe again; pclose is called here for its
  // status.
  const int status = pclose(pipe.release());
  // An exit code of 2 returns 2; an end by signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bw::wbtest
