// The browser host: BRACKWEN in a web page. The screen of the virtual PC is
// handed to the page as its picture (frame.h); keys come from the page's
// keyboard events and buttons, after the demonstration script of the page's
// address, if there is one. Waiting for a key lets the browser run: the
// program sleeps there (Asyncify) and the page wakes it with the next key.
//
// The page's folder (the program's current folder) holds the files the user
// opens or drops on the page and those the program writes. There is no
// command interpreter: the pause prompt lists that folder instead.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "presenters/frame.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"
#include "web/script.h"

namespace bw::web {

class WebHost : public vpc::Host {
 public:
  explicit WebHost(KeyScript script) : script_(std::move(script)) {}

  // The virtual PC of the run being shown; each run brings its own.
  void show(vpc::Machine& pc);

  // The screen as text (see below), kept until the next call.
  const std::string& screenText();

  vpc::KeyPress waitKey() override;
  std::string readLine() override;
  void errorOutput(std::string_view text) override;
  void pause(int milliseconds) override;
  void runCommand(const std::string& line) override;
  void finish() override;

  // A key from the page, taken in turn after the keys before it.
  void keyTyped(vpc::KeyPress k) { keys_.push_back(k); }

  // Waits for any key after the program has ended, forgetting the keys typed before.
  void waitForRestart();

 private:
  void present();
  void noteWait();
  vpc::KeyPress nextKey();
  std::string typedLine(std::string typed);
  void consoleLine(std::string_view text);
  // What the page has instead of a command interpreter: its folder's list.
  void offerFolder();

  vpc::Machine* pc_ = nullptr;
  KeyScript script_;
  std::deque<vpc::KeyPress> keys_;
  present::Frame shown_;
  std::vector<std::uint32_t> rgba_;
  std::uint64_t shownGeneration_ = ~0ull;
  bool shownCursor_ = false;
  bool readingLine_ = false;
  std::string text_;
};

// The text screen as lines of Unicode text (25 rows, trailing blanks
// removed), or the one-line mark of a graphics screen.
std::string screenText(const vpc::Machine& pc);

// The names in the page's folder, in DIR/W's wide columns; a note when it is empty.
std::vector<std::string> folderListing();

}  // namespace bw::web
