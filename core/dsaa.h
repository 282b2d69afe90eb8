// Surfer's ASCII grid format, DSAA, for grids of any size:
//
//   DSAA
//   NX NY        columns, rows
//   XLO XHI      X of the first and the last column
//   YLO YHI      Y of the first and the last row
//   ZLO ZHI      value limits
//   NY rows of NX values, the row of YLO first
//
// Blanked nodes hold 1.70141E+38 (Surfer's blank value).
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "core/input.h"

namespace brackwen {

// True when a file starting with `head` is a DSAA file.
bool looksLikeDsaa(std::string_view head);

// True when the file at `path` is a regular file starting with "DSAA" (a
// pipe is not looked into: it could be read only once).
bool looksLikeDsaa(const std::string& path);

// Reads a DSAA file: a regular file a slice at a time, parsed in parallel,
// so that memory is the grid's and a slice, whatever the file's size; a
// pipe as it streams in, read once. Values below the range of 4-byte reals
// read as 0 (or the nearest subnormal), values beyond it as blanks. Throws
// Error naming the line, row and column of a value that cannot be read, a
// header that claims more values than the file holds, and values after the
// last row.
Grid readDsaa(Input& in);
Grid readDsaa(const std::string& path);

// The header of a DSAA file as a grid without values; throws Error as
// readDsaa does for the header.
Grid readDsaaHeader(const std::string& path);

// Writes a DSAA file at `path` (not atomically: see outputfile.h); blanks as
// Surfer's blank value. Throws Error when the file cannot be written.
void writeDsaa(const Grid& g, const std::string& path);

// A DSAA file written a row at a time: the header of `header` (its values
// unused) with the value limits lo and hi, then each row, the row of YLO
// first. Throws Error (WriteFailed).
class DsaaWriter {
 public:
  DsaaWriter(const std::string& path, const Grid& header, float lo, float hi);
  void row(const float* values);              // header.cols values, blanks as NaN
  void rows(const float* values, int count);  // count rows of them, formatted in parallel
  void finish();                              // flushes and closes the file

 private:
  std::string path_;
  int cols_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::string line_;
  void put(const std::string& text);
};

}  // namespace brackwen
