/*
 * Gathers records in memory for one files::writeWhole call; a failure kept in reason_ blocks later
 * records and commits.
 */
#include "gridfiles/outputfile.h"

#include <new>

#include "files/output.h"

namespace bw {

void OutputFile::line(std::string_view record) {
  if (!reason_.empty()) return;
  try {
    content_ += record;
    content_ += "\r\n";
  } catch (const std::bad_alloc&) {
    reason_ = "There is not enough memory to write the file.";
    // Swapping with a temporary gives the memory back, where clear() may keep it.
    std::string().swap(content_);
  }
}

bool OutputFile::commit() {
  if (!reason_.empty()) return false;
  if (const auto failure = files::writeWhole(target_, content_)) reason_ = *failure;
  return reason_.empty();
}

}  // namespace bw
