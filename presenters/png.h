// Pictures of the screen as PNG files.
#pragma once
#include <string>

#include "presenters/frame.h"

namespace bw::present {

// Writes the frame as a PNG: a 4-bit palette image when it has at most 16
// colours (every picture of the screen has), else 8-bit RGB; false (with
// errno set) on failure.
bool writePng(const std::string& path, const Frame& frame);

// Reads an 8-bit RGB or RGBA PNG into a frame; false on failure.
bool readPng(const std::string& path, Frame& frame);

}  // namespace bw::present
