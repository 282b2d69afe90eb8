// One run of BRACKWEN: every shared block, the menu state, the console's
// memory, the answers the screens remember and the virtual PC, as members
// of one object. A new run is a new object; nothing outlives it.
#pragma once
#include <string>

#include "filters/filters.h"
#include "gridfiles/gridfiles.h"
#include "menu/state.h"
#include "surface/surface.h"

namespace bw {

class Run : public Filters, public Gridfiles, public Surface {
 public:
  MenuState menu;  // the variables of MAIN

  // The program: the menu loop, until X. Never returns normally.
  void MAIN();

  // The program with a grid file named at start: it is read as if chosen with
  // N, then the menu runs as in MAIN.
  void mainWithGrid(const std::string& gridFile);

  // Shows the filtering menu and reads the one-letter choice.
  void FILTMENU(char& CHOICE);

  // Menu choice D: one screen of documentation, back after a key.
  void SHORTDOC();

  // Asks once per run which display adapter the machine has.
  void WCHSCR(int& ISCR, float& PLTWID, float& PLTHGT, int& LINCOL, float& RELIEF);
};

}  // namespace bw
