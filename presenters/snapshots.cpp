#include "presenters/snapshots.h"

#include <cstdio>

#include "presenters/png.h"

namespace bw::present {

void Snapshots::write(const Frame& frame, std::ostream& errors) {
  char name[32];
  std::snprintf(name, sizeof name, "/screen-%04d.png", ++count_);
  if (!writePng(dir_ + name, frame)) errors << "brackwen: cannot write snapshot " << dir_ << name << '\n';
}

}  // namespace bw::present
