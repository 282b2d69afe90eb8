/*
 * Runs a whole program in this process, with string streams for its input, output and errors, and
 * gives tests helpers for transcripts and files. runSession attaches a host, runs MAIN to its end,
 * detaches, then collects the results; screensOf can split the transcript.
 */
#include "tests/support/session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "presenters/headless.h"

namespace bw::testing {

Session runSession(const std::string& input, const SessionOptions& options) {
  const auto run = std::make_shared<Run>();
  std::istringstream in(input);
  std::ostringstream out, err;
  present::HeadlessOptions ho;
  ho.snapshotDir = options.snapshotDir;
  if (!options.runCommands) ho.runCommand = [](const std::string&) {};
  present::HeadlessHost host(run->pc, in, out, err, ho);
  run->pc.attach(&host);
  Session s;
  s.status = run->runToEnd([&run] { run->MAIN(); });
  // The run outlives this function through s.run, but the host is a local, so it must be detached
  // before returning.
  run->pc.attach(nullptr);
  s.transcript = out.str();
  s.errors = err.str();
  s.snapshots = host.snapshotsWritten();
  s.run = run;
  return s;
}

// Text after the last separator is left out: A, separator, B, separator, C gives A and B.
std::vector<std::string> screensOf(const std::string& transcript) {
  std::vector<std::string> screens;
  const std::string sep = std::string(present::kSeparator) + "\n";
  std::size_t start = 0;
  for (std::size_t p; (p = transcript.find(sep, start)) != std::string::npos; start = p + sep.size())
    screens.push_back(transcript.substr(start, p - start));
  return screens;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "brackwen-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null.
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) std::abort();
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away access to the folder, which would block removal. The error code
  // keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream f(path, std::ios::binary);
  f << contents;
}

}  // namespace bw::testing
