/*
 * Repeats a three-choice question until the typed character matches a row of the adapter table,
 * then copies that row into the caller's display variables. Any other answer clears the screen and
 * asks again, so the caller gets no failure to handle.
 */
#include "menu/run.h"
#include "screen/adapters.h"

namespace bw {

namespace {

// The display variables each answer sets.
struct Adapter {
  char answer;
  int iscr;
  bool setsDisplay;
  float pltwid, pltheight;
  int lincol;
  float relief;
};

constexpr Adapter kAdapters[] = {
    {'1', kEgaScreen, true, 425.0f, 232.0f, ega::kYellow, 0.8f},    // EGA
    {'2', kCgaScreen, true, 400.0f, 125.0f, kCgaForeground, 1.0f},  // CGA
    {'3', kNoScreen, false, 0, 0, 0, 0},                            // neither: nothing is drawn
};

}  // namespace

void Run::WCHSCR(int& ISCR, float& PLTWID, float& PLTHGT, int& LINCOL, float& RELIEF) {
  char answer = 0;
  const int color = 0;
  while (true) {
    CLS();
    show(
        "(////22X,'Pick the best answer: ',///25X,'1.  I have an EGA video card     ',//25X,"
        "'2.  I have a CGA video card      ',//25X,'3.  Neither of the above are true.  ',/40X)");
    INPUTC(40, 20, "|", &answer, 1, color);
    CLS();
    for (const Adapter& a : kAdapters) {
      if (a.answer != answer) continue;
      ISCR = a.iscr;
      // Answer 3 changes ISCR alone: the box, line colour and relief keep what the caller held,
      // not the zeros in the row.
      if (a.setsDisplay) {
        PLTWID = a.pltwid;
        PLTHGT = a.pltheight;
        LINCOL = a.lincol;
        RELIEF = a.relief;
      }
      return;
    }
  }
}

}  // namespace bw
