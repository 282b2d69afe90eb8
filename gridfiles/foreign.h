// Grid files of other formats, told by their first bytes, so that the
// menu's read can say what a file it refuses is, and how to make a DSAA
// grid of it. Only the signatures are known here; nothing is decoded.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace bw {

struct ForeignFormat {
  std::string_view name;  // "a netCDF file"
  bool grid = false;      // a grid the workbench may read (an unknown binary file may be one)
};

// The format of a file that begins with `head` (its first bytes, at least
// 16 where the file has them); nullopt for text that may be DSAA and for
// any file that begins with DSAA. A file
// with NUL bytes among its first bytes and no known signature is "a binary
// file".
std::optional<ForeignFormat> foreignFormat(std::string_view head);

// The same for the file at `path`; nullopt also when it cannot be read.
std::optional<ForeignFormat> foreignFormatOf(const std::string& path);

// The refusal of N for a file of that format: what it is, and for a grid
// the way to a DSAA grid the menu reads.
std::string foreignRefusal(const ForeignFormat& format);

}  // namespace bw
