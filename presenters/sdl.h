// Owners of the SDL objects the window presenter takes: each is released
// exactly once, on every way out, in the reverse order of taking.
#pragma once
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace bw::present::sdl {

struct Release {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

using Window = std::unique_ptr<SDL_Window, Release>;
using Renderer = std::unique_ptr<SDL_Renderer, Release>;
using Texture = std::unique_ptr<SDL_Texture, Release>;

// SDL's video subsystem, started by the constructor (which throws with SDL's
// reason when it cannot) and stopped by the destructor.
class Video {
 public:
  Video() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("no graphical display: ") + SDL_GetError());
  }
  ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;
};

}  // namespace bw::present::sdl
