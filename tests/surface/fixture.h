// The surface display over fresh blocks and a fresh virtual PC, for each test.
#pragma once
#include <gtest/gtest.h>

#include "surface/surface.h"

namespace bw::testing {

class SurfaceTest : public ::testing::Test, public Surface {};

}  // namespace bw::testing
