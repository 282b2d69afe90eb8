// A line chart with labelled axes, for the power spectrum.
#pragma once
#include <string>
#include <vector>

#include "workbench/picture.h"

namespace brackwen::cli {

struct Series {
  std::vector<double> x, y;
  std::uint32_t colour;
};

struct ChartText {
  std::string title, xLabel, yLabel;
};

// Draws the series (the first sets the ranges) on a width x height picture.
Picture drawChart(const std::vector<Series>& series, const ChartText& text, int width, int height);

// Up to about `count` round values covering lo..hi.
std::vector<double> niceTicks(double lo, double hi, int count);

}  // namespace brackwen::cli
