// BRACKWEN in a web page: the program's entry, and what the page calls.
//
// The page starts the program with "--keys FRAGMENT" when its address has a
// demonstration script (#keys=...). When the program ends, the page shows
// how, and any key starts it again: the files in the page's folder stay.
#include <emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "menu/run.h"
#include "web/bridge.h"
#include "web/domkeys.h"
#include "web/webhost.h"

namespace {

// The page's one host: the calls below come from the page's script, which
// has no other way to name it.
std::unique_ptr<bw::web::WebHost> theHost;

bw::web::KeyScript scriptOf(int argc, char** argv) {
  for (int k = 1; k + 1 < argc; ++k)
    if (std::string_view(argv[k]) == "--keys") {
      if (auto bytes = bw::web::keysFromFragment(argv[k + 1])) return bw::web::KeyScript(std::move(*bytes));
      bw_error_output("brackwen: the address's #keys= script is not percent-encoded bytes; it is not typed");
    }
  return bw::web::KeyScript{};
}

}  // namespace

extern "C" {

// A key of the page's keyboard (its `key` name), with Ctrl held or not.
// Returns 1 when the program takes it, 0 when the browser may keep it.
EMSCRIPTEN_KEEPALIVE int brackwen_key(const char* key, int ctrl) {
  const auto k = bw::web::pcKeyForDom(key, ctrl != 0);
  if (!k || !theHost) return 0;
  theHost->keyTyped(*k);
  return 1;
}

// The page's Ctrl-Break button.
EMSCRIPTEN_KEEPALIVE void brackwen_break() {
  if (theHost) theHost->keyTyped({0, 0});
}

// The screen as text, for copying it.
EMSCRIPTEN_KEEPALIVE const char* brackwen_screen_text() { return theHost ? theHost->screenText().c_str() : ""; }
}

int main(int argc, char** argv) {
  // The browser's file system starts with every permission masked off, so
  // that a new file could not be read back; files get the usual rw-r--r--.
  ::umask(022);
  theHost = std::make_unique<bw::web::WebHost>(scriptOf(argc, argv));
  for (;;) {
    const auto run = std::make_unique<bw::Run>();
    theHost->show(run->pc);
    run->pc.attach(theHost.get());
    bw_ended(run->runToEnd([&] { run->MAIN(); }));
    theHost->waitForRestart();
  }
}
