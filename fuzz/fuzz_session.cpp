// Fuzz target: a whole headless session, any bytes as the keys and lines the
// user types. Commands typed at the pause prompt are not run, and files are
// written only in the current folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "menu/run.h"
#include "presenters/headless.h"

namespace {

// The workspace may never hold an infinity or a NaN, whatever was typed.
void checkWorkspace(const bw::Wkgrid& WKGRID) {
  for (float v : WKGRID.WKRE.v)
    if (!std::isfinite(v)) std::abort();
  for (float v : WKGRID.WKIM.v)
    if (!std::isfinite(v)) std::abort();
}

// A typed line may be a file name that W or E then writes. So that fuzzing
// writes only into the folder it runs in, a "/" that could start or join a
// path is turned into "_"; a "/" that ends a free-form read (followed by a
// blank or the end of the line) is kept.
std::string confined(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t k = 0; k < text.size(); ++k) {
    const bool last = k + 1 == text.size();
    const char next = last ? '\n' : text[k + 1];
    if (text[k] == '/' && next != ' ' && next != '\n' && next != '\r' && next != ',') text[k] = '_';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto run = std::make_unique<bw::Run>();
  std::istringstream in(confined(data, size));
  std::ostringstream out, err;
  bw::present::HeadlessOptions options;
  options.runCommand = [](const std::string&) {};
  bw::present::HeadlessHost host(run->pc, in, out, err, options);
  run->pc.attach(&host);
  run->runToEnd([&run] { run->MAIN(); });
  run->pc.attach(nullptr);
  checkWorkspace(run->WKGRID);
  return 0;
}
