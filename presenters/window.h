// The window presenter: BRACKWEN in a window of its own (SDL2). The screen
// of the virtual PC is shown as its picture (frame.h) at the 4:3 shape of a
// monitor of the time, sharp where a whole-number enlargement fits.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "presenters/frame.h"
#include "presenters/placement.h"
#include "presenters/sdl.h"
#include "presenters/snapshots.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw::present {

struct WindowOptions {
  std::string snapshotDir;           // PNGs of the pictures at key waits, named as the headless presenter names them
  bool acceptVirtualDriver = false;  // use SDL's offscreen or dummy driver too (tests that feed SDL events)
};

class WindowHost : public vpc::Host {
 public:
  // Opens the window; throws std::runtime_error with the reason when no
  // graphical display can be opened.
  WindowHost(vpc::Machine& pc, WindowOptions options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  vpc::KeyPress waitKey() override;
  std::string readLine() override;
  void errorOutput(std::string_view text) override;
  void pause(int milliseconds) override;
  void runCommand(const std::string& line) override;
  void screenChanging() override;
  void finish() override;

  // The picture last put on the screen, before it was scaled to the window.
  const Frame& shown() const { return shown_; }
  int snapshotsWritten() const { return snapshots_.written(); }
  // What the window shows now, read back from it: the picture scaled, the
  // cursor and the window's own news over it.
  Frame inWindow();

 private:
  void present();
  void upload();
  void draw();
  void compose();
  void drawPicture(SDL_Texture* target, const Placement& p);
  void drawCursor(const SDL_Rect& dst);
  void drawNotice(const Placement& p);
  void toggleFullScreen();
  bool managerMakesFullScreen();
  bool captureSeen(Frame& seen);
  void pump(int timeoutMs);
  vpc::KeyPress nextKey();
  void close();
  void handle(const SDL_Event& e);
  void noteWait();
  void savePicture();
  void consoleOut(std::string_view bytes);

  vpc::Machine& pc_;
  WindowOptions options_;
  // Declared in the order they are taken, so released in the reverse order.
  std::optional<sdl::Video> video_;
  sdl::Window window_;
  sdl::Renderer renderer_;
  sdl::Texture screen_;  // the picture at its own size
  sdl::Texture sharp_;   // the picture enlarged by whole numbers
  int sharpWidth_ = 0, sharpHeight_ = 0;
  Frame shown_;
  std::uint64_t shownGeneration_ = ~0ull;
  // The cursor as last drawn: shown at waits for a key or a line.
  struct CursorMark {
    bool shown = false;
    int row = -1, col = -1;
    bool operator==(const CursorMark&) const = default;
  };
  CursorMark shownCursor_;
  bool needsDraw_ = true;
  bool waiting_ = false;
  // Full screen as the window manager makes it, or by covering the display
  // where none runs; and the window's place to go back to.
  enum class FullScreen { Off, Desktop, Covering } fullScreen_ = FullScreen::Off;
  SDL_Rect windowed_{0, 0, 0, 0};
  bool closed_ = false;
  std::deque<vpc::KeyPress> keys_;
  std::string partialText_;  // command output cut inside a UTF-8 character
  std::uint64_t snapshotGeneration_ = ~0ull;
  Snapshots snapshots_;
  std::string notice_;  // shown over the picture until noticeUntil_
  std::chrono::steady_clock::time_point noticeUntil_;
};

}  // namespace bw::present
