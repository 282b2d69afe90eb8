// The output formats of io.h by their names.
#pragma once
#include <string>

namespace brackwen {

// The GDAL driver that writes `format` (as outputFormat gives it): the
// driver of a Surfer format's name, else the name itself; empty for dsaa,
// which is written by dsaa.h.
std::string gdalDriverOf(const std::string& format);

}  // namespace brackwen
