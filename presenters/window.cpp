#include "presenters/window.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "presenters/commands.h"
#include "presenters/cp437.h"
#include "presenters/lineedit.h"
#include "presenters/pckeys.h"
#include "presenters/placement.h"
#include "presenters/png.h"
#include "presenters/sdlkeys.h"
#include "screen/font/font.h"
#include "screen/vpc/stop.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace bw::present {

namespace {

constexpr const char* kTitle = "BRACKWEN";
// The keys the window takes for itself, named in its title bar.
constexpr const char* kWindowKeys = "F12 saves a picture, Alt+Enter full screen";
// A saved picture is a whole multiple of this: the 4:3 shape of the monitor.
constexpr int kSavedWidth = 640, kSavedHeight = 480;
// How long the window shows its own news.
constexpr auto kNoticeTime = std::chrono::milliseconds(2500);

// The display's own libraries, which SDL loads, keep allocations for the
// life of the process (and unload before the leak check can name them):
// not leaks of this program, so the leak checker is told to pass them over.
class SystemLibraryAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  SystemLibraryAllocations() { __lsan_disable(); }
  ~SystemLibraryAllocations() { __lsan_enable(); }
#else
  // Provided, not defaulted, so that a guard object counts as used.
  SystemLibraryAllocations() {}   // NOLINT(modernize-use-equals-default)
  ~SystemLibraryAllocations() {}  // NOLINT(modernize-use-equals-default)
#endif
};

bool isVirtualDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// The size to open at on the display's usable area (placement.h).
WindowSize initialSize() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {640, 480};
  return windowSize(usable.w, usable.h);
}

std::string titleWith(const std::string& news) {
  std::string title = std::string(kTitle) + " - ";
  if (!news.empty())
    title += news + " (" + kWindowKeys + ")";
  else
    title += kWindowKeys;
  return title;
}

// A name in the current folder that no file has yet: brackwen-YYYYMMDD-HHMMSS[-n].png.
std::string freshPictureName() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string name = std::string("brackwen-") + stamp + ".png";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec); ++n)
    name = std::string("brackwen-") + stamp + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace

WindowHost::WindowHost(vpc::Machine& pc, WindowOptions options)
    : pc_(pc), options_(std::move(options)), snapshots_(options_.snapshotDir) {
  const SystemLibraryAllocations system;
  video_.emplace();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options_.acceptVirtualDriver && (driver == nullptr || isVirtualDriver(driver)))
    throw std::runtime_error(std::string("no graphical display (SDL found only its ") + (driver ? driver : "null") +
                             " driver)");
  const WindowSize size = initialSize();
  window_.reset(SDL_CreateWindow(titleWith("").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_.get()) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  if (window_ && !renderer_.get())
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_.get()) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_StartTextInput();
}

// The SDL objects go in the reverse order of taking, while the system
// library's own allocations are not counted as leaks.
WindowHost::~WindowHost() {
  const SystemLibraryAllocations system;
  sharp_.reset();
  screen_.reset();
  renderer_.reset();
  window_.reset();
  video_.reset();
}

// Brings the picture up to date with the virtual PC and draws it when it
// or the cursor changed.
void WindowHost::present() {
  const SystemLibraryAllocations system;
  const CursorMark cursor = waiting_ ? CursorMark{true, pc_.cursorRow(), pc_.cursorCol()} : CursorMark{};
  if (pc_.generation() != shownGeneration_) {
    renderFrame(pc_, shown_);
    shownGeneration_ = pc_.generation();
    upload();
    needsDraw_ = true;
  }
  if (!(cursor == shownCursor_)) {
    shownCursor_ = cursor;
    needsDraw_ = true;
  }
  if (!notice_.empty() && std::chrono::steady_clock::now() >= noticeUntil_) {
    notice_.clear();
    needsDraw_ = true;
  }
  if (needsDraw_) draw();
}

// Puts the picture in the texture of its own size, made anew when the size
// changed. ARGB8888 is 0xAARRGGBB as a 32-bit value: the frame's colours,
// opaque.
void WindowHost::upload() {
  int w = 0, h = 0;
  if (screen_.get()) SDL_QueryTexture(screen_.get(), nullptr, nullptr, &w, &h);
  if (w != shown_.width || h != shown_.height)
    screen_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    shown_.width, shown_.height));
  void* pixels = nullptr;
  int pitch = 0;
  if (!screen_ || SDL_LockTexture(screen_.get(), nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < shown_.height; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint32_t* from = &shown_.rgb[static_cast<std::size_t>(y) * shown_.width];
    for (int x = 0; x < shown_.width; ++x) line[x] = 0xFF000000u | from[x];
  }
  SDL_UnlockTexture(screen_.get());
}

// Draws the picture into the window.
void WindowHost::draw() {
  needsDraw_ = false;
  compose();
  SDL_RenderPresent(renderer_.get());
}

// Draws what the window shows into its renderer, not yet presented.
void WindowHost::compose() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  const Placement p = placePicture(outW, outH, shown_.width, shown_.height);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  drawPicture(nullptr, p);
  drawNotice(p);
}

Frame WindowHost::inWindow() {
  const SystemLibraryAllocations system;
  Frame seen;
  SDL_GetRendererOutputSize(renderer_.get(), &seen.width, &seen.height);
  seen.rgb.assign(static_cast<std::size_t>(seen.width) * seen.height, 0);
  compose();
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, seen.rgb.data(),
                           seen.width * static_cast<int>(sizeof(std::uint32_t))) != 0)
    seen = Frame{};
  SDL_RenderPresent(renderer_.get());
  for (std::uint32_t& c : seen.rgb) c &= 0xFFFFFF;
  return seen;
}

// The window's own news (a picture saved) for a moment, over the bottom
// left of the picture: the screen's 8x14 characters, light grey on black,
// enlarged as the picture is. It is the window's, not the screen's, so no
// picture saved or snapshot shows it.
void WindowHost::drawNotice(const Placement& p) {
  if (notice_.empty()) return;
  const int k = std::max(1, p.width / 640);
  const int margin = 4 * k;
  const int width = static_cast<int>(notice_.size()) * 8 * k + 2 * margin, height = 14 * k + 2 * margin;
  const SDL_Rect box{p.x + margin, p.y + p.height - height - margin, std::min(width, p.width - 2 * margin), height};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderFillRect(renderer_.get(), &box);
  const std::uint32_t ink = kEgaPalette[7];
  SDL_SetRenderDrawColor(renderer_.get(), (ink >> 16) & 0xFF, (ink >> 8) & 0xFF, ink & 0xFF, 255);
  std::vector<SDL_Rect> dots;
  for (std::size_t i = 0; i < notice_.size(); ++i) {
    const auto rows = font::glyph(14, static_cast<std::uint8_t>(notice_[i]));
    const int left = box.x + margin + static_cast<int>(i) * 8 * k;
    if (left + 8 * k > box.x + box.w) break;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < 8; ++x)
        if (rows[y] & (0x80 >> x)) dots.push_back({left + x * k, box.y + margin + y * k, k, k});
  }
  SDL_RenderFillRects(renderer_.get(), dots.data(), static_cast<int>(dots.size()));
}

// Draws the picture into `target` (nullptr: the window) at p: enlarged by
// whole numbers without smoothing, then brought to the 4:3 rectangle with
// smoothing only where a fraction is left; then the cursor over it.
void WindowHost::drawPicture(SDL_Texture* target, const Placement& p) {
  const SDL_Rect dst{p.x, p.y, p.width, p.height};
  if (p.exact || (p.factorX == 1 && p.factorY == 1)) {
    // One copy: the enlargement is exact, or there is no whole-number
    // enlargement to make first and the picture is smoothed straight away.
    SDL_SetTextureScaleMode(screen_.get(), p.exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_.get(), screen_.get(), nullptr, &dst);
  } else {
    const int w = shown_.width * p.factorX, h = shown_.height * p.factorY;
    if (!sharp_ || w != sharpWidth_ || h != sharpHeight_) {
      sharp_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
      SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
      sharpWidth_ = w;
      sharpHeight_ = h;
    }
    SDL_SetTextureScaleMode(screen_.get(), SDL_ScaleModeNearest);
    SDL_SetRenderTarget(renderer_.get(), sharp_.get());
    SDL_RenderCopy(renderer_.get(), screen_.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer_.get(), target);
    SDL_RenderCopy(renderer_.get(), sharp_.get(), nullptr, &dst);
  }
  drawCursor(dst);
}

// The text cursor at a wait for a key or a line: an underline in the two
// bottom pixel rows of its cell, drawn over the picture (which stays as the
// virtual PC has it) in the cell's colour, or in a contrasting one where
// the cell is drawn in its own background colour (an echo black on black).
void WindowHost::drawCursor(const SDL_Rect& dst) {
  const int row = pc_.cursorRow(), col = pc_.cursorCol();
  if (!waiting_ || row < 0 || row >= vpc::kTextRows || col < 0 || col >= vpc::kTextCols) return;
  const int cellHeight = pc_.graphics() ? pc_.info().cellHeight : 14;
  if (shown_.width <= 0 || shown_.height <= 0 || (row + 1) * cellHeight > shown_.height) return;
  int fg = 15, bg = pc_.palette0();
  if (!pc_.graphics()) {
    fg = pc_.cell(row, col).attr & 0x0F;
    bg = (pc_.cell(row, col).attr >> 4) & 0x07;
  }
  const std::uint32_t bgColour = pc_.graphics() ? colourOf(pc_, 0) : kEgaPalette[bg];
  std::uint32_t colour = kEgaPalette[fg];
  if (colour == bgColour) colour = bgColour == kEgaPalette[7] ? kEgaPalette[0] : kEgaPalette[7];
  const auto scaleX = [&](int x) { return dst.x + static_cast<int>(static_cast<long>(x) * dst.w / shown_.width); };
  const auto scaleY = [&](int y) { return dst.y + static_cast<int>(static_cast<long>(y) * dst.h / shown_.height); };
  const int x0 = scaleX(col * 8), x1 = scaleX(col * 8 + 8);
  const int y1 = scaleY((row + 1) * cellHeight);
  const int y0 = std::min(scaleY((row + 1) * cellHeight - 2), y1 - 2);
  const SDL_Rect bar{x0, y0, std::max(1, x1 - x0), y1 - y0};
  SDL_SetRenderDrawColor(renderer_.get(), (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, 255);
  SDL_RenderFillRect(renderer_.get(), &bar);
}

// Full screen and back. Where no window manager carries out the request,
// the window itself is made borderless and as large as the display.
void WindowHost::toggleFullScreen() {
  if (fullScreen_ == FullScreen::Off) {
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
    SDL_Rect display{0, 0, 0, 0};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &display);
    if (managerMakesFullScreen()) {
      SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
      fullScreen_ = FullScreen::Desktop;
    } else {
      SDL_SetWindowBordered(window_.get(), SDL_FALSE);
      SDL_SetWindowPosition(window_.get(), display.x, display.y);
      SDL_SetWindowSize(window_.get(), display.w, display.h);
      fullScreen_ = FullScreen::Covering;
    }
  } else {
    if (fullScreen_ == FullScreen::Desktop) {
      SDL_SetWindowFullscreen(window_.get(), 0);
    } else {
      SDL_SetWindowBordered(window_.get(), SDL_TRUE);
      SDL_SetWindowSize(window_.get(), windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    }
    fullScreen_ = FullScreen::Off;
  }
  SDL_RaiseWindow(window_.get());
  needsDraw_ = true;
}

// On X a window manager carries out the request for full screen, and one
// that does also frames the window; without a frame there is none to ask.
bool WindowHost::managerMakesFullScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return true;
  int top = 0, left = 0, bottom = 0, right = 0;
  return SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
         (top | left | bottom | right) != 0;
}

void WindowHost::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: close(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) close();
      needsDraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      shownGeneration_ = ~0ull;
      needsDraw_ = true;
      break;
    case SDL_TEXTINPUT: pcKeysForText(e.text.text, keys_); break;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      const Uint16 mod = e.key.keysym.mod;
      if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        toggleFullScreen();
      } else if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) {
        savePicture();
      } else if (const auto key = pcKeyForSdl(sym, mod)) {
        keys_.push_back(*key);
      }
      break;
    }
    default: break;
  }
}

// Waits up to timeoutMs for an event, takes every event that is there, and
// brings the picture up to date.
void WindowHost::pump(int timeoutMs) {
  const SystemLibraryAllocations system;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs)) {
    handle(e);
    while (SDL_PollEvent(&e)) handle(e);
  }
  present();
}

// Saves the picture as the user sees it, at 4:3, at the largest whole
// multiple of 640 x 480 that the window shows (at least 640 x 480): a window
// of any size between two multiples saves the same pixels.
void WindowHost::savePicture() {
  const SystemLibraryAllocations system;
  const std::string name = freshPictureName();
  Frame seen;
  std::string news;
  if (!captureSeen(seen))
    news = "cannot save " + name + ": " + SDL_GetError();
  else if (!writePng(name, seen))
    news = "cannot save " + name + ": " + std::strerror(errno);
  else
    news = "saved " + name;
  SDL_SetWindowTitle(window_.get(), titleWith(news).c_str());
  notice_ = news;
  noticeUntil_ = std::chrono::steady_clock::now() + kNoticeTime;
  needsDraw_ = true;
}

bool WindowHost::captureSeen(Frame& seen) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
  const Placement inWindow = placePicture(outW, outH, shown_.width, shown_.height);
  const int k = std::max(1, std::min(inWindow.width / kSavedWidth, inWindow.height / kSavedHeight));
  Placement p = placePicture(kSavedWidth * k, kSavedHeight * k, shown_.width, shown_.height);
  p.x = p.y = 0;
  const sdl::Texture target(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, p.width, p.height));
  if (!target) return false;
  seen.width = p.width;
  seen.height = p.height;
  seen.rgb.assign(static_cast<std::size_t>(p.width) * p.height, 0);
  SDL_SetRenderTarget(renderer_.get(), target.get());
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  drawPicture(target.get(), p);
  const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, seen.rgb.data(),
                                         p.width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  for (std::uint32_t& c : seen.rgb) c &= 0xFFFFFF;
  needsDraw_ = true;
  return read;
}

// At every wait for the user, the picture of a graphics screen is written
// once as a snapshot, the way the headless presenter writes it.
void WindowHost::noteWait() {
  if (!pc_.graphics()) {
    snapshotGeneration_ = ~0ull;
    return;
  }
  if (pc_.generation() == snapshotGeneration_) return;
  snapshotGeneration_ = pc_.generation();
  if (snapshots_.enabled()) snapshots_.write(shown_, std::cerr);
}

void WindowHost::screenChanging() {
  if (pc_.graphics()) snapshotGeneration_ = pc_.generation();
}

vpc::KeyPress WindowHost::waitKey() {
  waiting_ = true;
  present();
  noteWait();
  const vpc::KeyPress k = nextKey();
  waiting_ = false;
  return k;
}

// The next key typed; once the window is closed and every key typed before
// has been taken, Ctrl-Break for ever.
vpc::KeyPress WindowHost::nextKey() {
  while (keys_.empty() && !closed_) pump(250);
  if (keys_.empty()) return pckey::kBreak;
  const vpc::KeyPress k = keys_.front();
  keys_.pop_front();
  return k;
}

// Closing the window is Ctrl-Break, in its place after the keys typed before.
void WindowHost::close() {
  if (closed_) return;
  closed_ = true;
  keys_.push_back(pckey::kBreak);
  SDL_HideWindow(window_.get());
}

std::string WindowHost::readLine() {
  LineEditor editor(pc_);
  waiting_ = true;
  present();
  noteWait();
  for (;;) {
    const vpc::KeyPress k = nextKey();
    if (pckey::isBreak(k)) {
      waiting_ = false;
      throw ConsoleBreak{};
    }
    if (editor.take(k) == LineEditor::Effect::Ended) {
      waiting_ = false;
      present();
      return editor.line();
    }
  }
}

void WindowHost::errorOutput(std::string_view text) {
  std::cerr << text;
  std::cerr.flush();
  for (char c : text) pc_.dosCharOut(static_cast<std::uint8_t>(c));
  present();
}

void WindowHost::pause(int milliseconds) {
  present();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < end && !closed_; now = std::chrono::steady_clock::now())
    pump(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1);
}

// Command output on the virtual console: UTF-8 as the PC's characters, line
// ends as CR LF, tabs to the next multiple of 8 columns.
void WindowHost::consoleOut(std::string_view bytes) {
  partialText_.append(bytes);
  std::string_view rest(partialText_);
  while (!rest.empty()) {
    char32_t c = 0;
    const int n = decodeUtf8(rest, c);
    if (n == 0) break;
    rest.remove_prefix(n < 0 ? 1 : static_cast<std::size_t>(n));
    std::uint8_t ch = '?';
    if (n < 0) {
      pc_.dosCharOut(ch);
    } else if (c == '\n') {
      pc_.dosCharOut('\r');
      pc_.dosCharOut('\n');
    } else if (c == '\t') {
      do pc_.dosCharOut(' ');
      while (pc_.cursorCol() % 8 != 0);
    } else if (c == '\r' || c == 8) {
      pc_.dosCharOut(static_cast<std::uint8_t>(c));
    } else if (c >= 32 && c != 127) {
      if (!unicodeToCp437(c, ch)) ch = '?';
      pc_.dosCharOut(ch);
    }
  }
  partialText_.erase(0, partialText_.size() - rest.size());
}

void WindowHost::runCommand(const std::string& line) {
  const std::string error = runCaptured(
      line, [this](std::string_view out) { consoleOut(out); },
      [this] {
        pump(0);
        return !closed_;
      });
  partialText_.clear();
  if (!error.empty()) consoleOut("brackwen: " + error + "\n");
  present();
}

void WindowHost::finish() { present(); }

}  // namespace bw::present
