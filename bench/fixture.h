// What every benchmark needs: a run set up as at program start, driven by a
// headless host whose typed input is a prepared string, and grids of the
// sizes the program takes.
#pragma once
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include <memory>

#include "menu/run.h"
#include "presenters/headless.h"

namespace bw::bench {

// Swallows the transcript: the headless host still composes every screen.
class Discard : public std::streambuf {
 protected:
  int overflow(int ch) override { return ch; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A host that types a prepared string and shows nothing: what the program
// itself costs, without a presenter. A line read is echoed the way the
// console echoes it; keys are bytes as in the headless presenter.
class QuietHost : public vpc::Host {
 public:
  explicit QuietHost(vpc::Machine& pc) : pc_(pc) {}
  void type(std::string_view input);

  vpc::KeyPress waitKey() override;
  std::string readLine() override;
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}

 private:
  vpc::Machine& pc_;
  std::string input_;
  std::size_t next_ = 0;
};

// Which host a run has: the headless presenter, which composes the
// transcript of every screen, or the quiet host.
enum class Shown { Transcript, Nothing };

// A fresh run, as at program start, with a host attached to its virtual PC
// that reads what `type` last gave it. Detaches the host when it goes.
class ScriptedRun {
 public:
  explicit ScriptedRun(Shown shown = Shown::Transcript);
  ~ScriptedRun();
  ScriptedRun(const ScriptedRun&) = delete;
  ScriptedRun& operator=(const ScriptedRun&) = delete;

  // The keys and lines the next dialogue reads, replacing what was left.
  void type(std::string_view input);

  Run& operator*() { return *run_; }
  Run* operator->() { return run_.get(); }

 private:
  std::unique_ptr<Run> run_ = std::make_unique<Run>();
  Shown shown_;
  Discard discard_;
  std::ostream sink_;
  std::istringstream in_;
  present::HeadlessHost headless_;
  QuietHost quiet_;
};

// WKRE(1..n, 1..n) = a smooth field with some short-wavelength ripple, the
// kind of grid a filter has something to do on; WKIM cleared.
void fillGrid(Blocks& b, int n);

// The engine's sizes for an n by n grid, as the set-up leaves them.
struct Sizes {
  int MDROW = 64, MDCOL = 64, MDF = 64, NTROW = 0, NTCOL = 0, NBIG = 0, NROW = 0, NCOL = 0;
};

// A new n by n grid as the menu takes it in: transformed and stored in
// ORGRID, its power spectrum in PSPEC.
Sizes storeGrid(Run& run, int n);

// The menu's restore before every filter: WKGRID = ORGRID, copied as the
// menu copies it.
void restore(Blocks& b, const Sizes& s);

// A folder for files, removed with the object.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bw::bench
