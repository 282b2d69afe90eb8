// The main program and its screens.
#pragma once
#include <string>

namespace bw {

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

// Puts every shared block and the virtual PC back to their state at program
// start, so that several runs can be made in one process.
void resetRun();

}  // namespace bw
