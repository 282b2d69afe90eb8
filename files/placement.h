// Puts written files in place under their targets' names: all of them or,
// when one fails, none (those already placed are put back as they were).
#pragma once
#include <string>
#include <vector>

#include "files/target.h"

namespace bw::files {

struct Piece {
  int fd = -1;         // the complete new file
  std::string staged;  // its temporary name; empty when it has none (an unnamed file)
  Target target;
};

// Puts every piece in place, in order; `spare` is a folder on the targets'
// file system for the old files kept until all are placed (needed only for
// several pieces). Throws Error, the disk then as it was.
void placeAll(std::vector<Piece>& pieces, const std::string& spare, Naming naming);

}  // namespace bw::files
