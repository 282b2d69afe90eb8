// Pictures of the screen as PNG files.
#pragma once
#include <string>

#include "presenters/frame.h"

namespace bw::present {

// Writes the frame as an 8-bit RGB PNG; false (with errno set) on failure.
bool writePng(const std::string& path, const Frame& frame);

// Reads an 8-bit RGB or RGBA PNG into a frame; false on failure.
bool readPng(const std::string& path, Frame& frame);

}  // namespace bw::present
