/*
 * Compares a file's first bytes with a table of signatures and turns a match into a refusal text.
 * foreignFormatOf fetches up to 64 bytes and passes them to foreignFormat, which does the matching
 * without touching the disk; foreignRefusal then words the result. A nullopt means no other format
 * was recognised, so READFILE keeps the reason it already has.
 */
#include "gridfiles/foreign.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace bw {

namespace {

struct Signature {
  // Entries that hold a NUL need their length given: taken from a plain literal, "II*\0" would end
  // before its NUL and match on three bytes instead of four.
  std::string_view bytes;  // the file's first bytes
  std::string_view format;
  bool grid;  // a grid format the workbench reads
};

// One row a signature; the first that matches names the format.
// clang-format off
constexpr Signature kSignatures[] = {
    {std::string_view("CDF\x01", 4),           "a netCDF file",                  true},
    {std::string_view("CDF\x02", 4),           "a netCDF file (64-bit offsets)", true},
    {std::string_view("CDF\x05", 4),           "a netCDF file (CDF-5)",          true},
    {std::string_view("\x89HDF\r\n\x1a\n", 8), "an HDF5 file (netCDF-4)",        true},
    {std::string_view("\x0e\x03\x13\x01", 4),  "an HDF4 file",                   true},
    {std::string_view("II*\0", 4),             "a TIFF or GeoTIFF file",         true},
    {std::string_view("MM\0*", 4),             "a TIFF or GeoTIFF file",         true},
    {std::string_view("II+\0", 4),             "a BigTIFF file",                 true},
    {std::string_view("MM\0+", 4),             "a BigTIFF file",                 true},
    {"DSBB",                                   "a Surfer 6 binary grid",         true},
    {"DSRB",                                   "a Surfer 7 grid",                true},
    {"GRIB",                                   "a GRIB file",                    true},
    {"ncols",                                  "an ESRI ASCII grid",             true},
    {"NCOLS",                                  "an ESRI ASCII grid",             true},
    {std::string_view("\x89PNG\r\n\x1a\n", 8), "a PNG picture",                  false},
    {std::string_view("\x1f\x8b", 2),          "a gzip-compressed file",         false},
    {std::string_view("PK\x03\x04", 4),        "a zip archive",                  false},
};
// clang-format on

}  // namespace

std::optional<ForeignFormat> foreignFormat(std::string_view head) {
  if (head.starts_with("DSAA")) return std::nullopt;  // its own fault is told by line and column
  for (const Signature& s : kSignatures)
    if (head.starts_with(s.bytes)) return ForeignFormat{s.format, s.grid};
  // Tested after the table, since some signatures hold a NUL themselves: a TIFF beginning "II*\0"
  // would otherwise be called just a binary file.
  if (head.find('\0') != std::string_view::npos) return ForeignFormat{"a binary file", true};
  return std::nullopt;
}

std::optional<ForeignFormat> foreignFormatOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char head[64];
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  // An empty file gives 0 and a failed read gives -1; the test must come before the cast below,
  // which would turn -1 into a huge length.
  if (n <= 0) return std::nullopt;
  // The result may outlive head, because its name views a string literal and not this buffer.
  return foreignFormat(std::string_view(head, static_cast<std::size_t>(n)));
}

std::string foreignRefusal(const ForeignFormat& format) {
  const std::string what = "This is " + std::string(format.name) + ", not a DSAA grid";
  if (!format.grid) return what + " (a text file that begins with DSAA).";
  return what +
         ".\nMake one for the menu with: brackwen menugrid FILE OUT.grd\n"
         "The workbench (brackwen filter) filters it as it is.";
}

}  // namespace bw
