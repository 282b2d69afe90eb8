// The menu state: every variable of a run that MAIN owns and hands to the
// routines it calls. All start at zero; texts start empty.
#pragma once
#include <string>

namespace bw {

struct MenuState {
  int NROW = 0, NCOL = 0;             // grid size: rows (first index), columns
  float XLO = 0, XHI = 0;             // X of the first and the last column
  float YLO = 0, YHI = 0;             // Y of the first and the last row
  float ZLO = 0, ZHI = 0;             // limits declared by the file read last
  int MDROW = 0, MDCOL = 0, MDF = 0;  // declared dimensions (64)
  int NBIG = 0;                       // the larger of NROW and NCOL
  int NTROW = 0, NTCOL = 0;           // sizes of the cosine tables
  int NBORD = 0;                      // Butterworth order
  float FLO = 0, FHI = 0;             // cutoff wavenumbers of the last Butterworth filter
  int IDERIV = 0;                     // vertical-derivative order
  char CHOICE = 0;                    // the menu letter just typed
  std::string INFIL;                  // grid file last asked for
  std::string GRIDID;                 // characters 2 to 7 of its first line
  std::string OUTFIL;                 // file to write
  int ISCR = 0;                       // display adapter: 9 EGA, 2 CGA, 4 neither
  float PLTWID = 0, PLTHGT = 0;       // box the surface is fitted into
  int LINCOL = 0;                     // colour of the surface lines
  float RELIEF = 0;                   // relief factor of the surface
  int IDATA = 0;                      // 1 once a grid is loaded or generated
  int ITRANS = 0;                     // 1 when ORGRID and PSPEC belong to the grid
  int IADAPT = 0;                     // 1 once the adapter has been asked
  int INVDON = 0;                     // 1 when WKGRID holds grid values
  int NPROW = 0, NPCOL = 0;           // extents of the power-spectrum surface
};

}  // namespace bw
