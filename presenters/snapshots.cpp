#include "presenters/snapshots.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/output.h"
#include "presenters/png.h"

namespace bw::present {

namespace {

// The picture goes into a new file only: a name already taken, by a file or
// a link, is never replaced or written through.
void writeNew(const std::string& path, const Frame& frame) {
  files::FileOutput out(path, files::Naming::kMade);
  if (!writePng(out.path(), frame)) throw files::systemError("cannot be written");
  out.commit();
}

}  // namespace

void Snapshots::write(const Frame& frame, std::ostream& errors) {
  char name[32];
  std::snprintf(name, sizeof name, "/screen-%04d.png", ++count_);
  try {
    writeNew(dir_ + name, frame);
  } catch (const files::Error& e) {
    errors << "brackwen: cannot write snapshot " << dir_ << name << ": "
           << (e.reason() == files::Reason::kTaken ? "a file of that name exists and is not replaced"
               : e.code()                          ? std::strerror(e.code())
                                                   : e.what())
           << '\n';
  }
}

}  // namespace bw::present
