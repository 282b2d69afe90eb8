/*
 * Shows the list of filtering options and passes the user's one-letter answer back through CHOICE.
 * The letter is not compared with the list here, so an option added to the text also needs
 * handling where CHOICE is used.
 */
#include "menu/run.h"

namespace bw {

void Run::FILTMENU(char& CHOICE) {
  CLS();
  show("(/9X,'Here are the filtering options, enter the letter of your choice:')");
  // Each "/" starts a new record, whose first blank is carriage control and is not shown, so the
  // letters stand after 14 blanks on the screen.
  show(
      "(/15X,'A    Azimuth (strike) filtering                '"
      "/15X,'B    Bandpass filter                                   '"
      "/15X,'C    Upward or downward continuation                   '"
      "/15X,'D    Documentation                                     '"
      "/15X,'E    Extract a profile for modeling                    '"
      "/15X,'H    High pass frequencies (keep short wavelengths)    '"
      "/15X,'L    Low pass frequencies (keep long wavelengths)      '"
      "/15X,'N    Get a new file to filter                          '"
      "/15X,'P    View the power spectrum of the last operation     '"
      "/15X,'R    Band rejection (notch) filter                     '"
      "/15X,'S    Surface plot of original (not filtered) data      '"
      "/15X,'T    Generate the demonstration grid                   '"
      "/15X,'V    Vertical derivatives                              '"
      "/15X,'W    Write the last data (e.g., spectrum) to a file    '"
      "/15X,'X    Exit the program                                  '/30X)");
  show("(16X,'BRACKWEN 1.0  -  wavenumber filtering of potential-field grids')");
  const int color = 0;
  INPUTC(40, 21, "|", &CHOICE, 1, color);
}

}  // namespace bw
