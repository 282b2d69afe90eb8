// Fuzz target: a whole headless session, any bytes as the keys and lines the
// user types. Commands typed at the pause prompt are not run, and files are
// written only in a scratch folder of this process, removed when it ends.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "menu/run.h"
#include "presenters/headless.h"

namespace {

// The workspace, the stored spectrum and the power spectrum may never hold
// an infinity or a NaN, whatever was typed.
void checkBlocks(const bw::Blocks& blocks) {
  for (const bw::Plane* plane : {&blocks.WKGRID.WKRE, &blocks.WKGRID.WKIM, &blocks.ORGRID.ORGRE, &blocks.ORGRID.ORGIM})
    for (float v : plane->v)
      if (!std::isfinite(v)) std::abort();
  for (float v : blocks.PSPEC.v)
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

// Moves into a fresh scratch folder, once, and removes it at the end.
void enterScratchFolder() {
  static const bool entered = [] {
    char pattern[] = "/tmp/brackwen-fuzz-session-XXXXXX";
    if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0) std::abort();
    static const std::string folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return true;
  }();
  (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterScratchFolder();
  const auto run = std::make_unique<bw::Run>();
  std::istringstream in(confined(data, size));
  std::ostringstream out, err;
  bw::present::HeadlessOptions options;
  options.runCommand = [](const std::string&) {};
  bw::present::HeadlessHost host(run->pc, in, out, err, options);
  run->pc.attach(&host);
  run->runToEnd([&run] { run->MAIN(); });
  run->pc.attach(nullptr);
  checkBlocks(*run);
  return 0;
}
