// The self-overwriting progress line of the transforms.
#pragma once
#include <string_view>

namespace bw {

// Overprints the current console line with `text`, right after 14 blanks,
// followed by k and n in three-character fields: the record of
// ('+',14X,'<text>',I3,' of ',I3), built without parsing a layout and
// without allocating, since it is written for every row and column.
void showProgress(std::string_view text, int k, int n);

}  // namespace bw
