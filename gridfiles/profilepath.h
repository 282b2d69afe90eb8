// The nodes of a profile: every node along a row or a column; along any other
// line, for each step, the node nearest the line, so consecutive nodes are one
// grid interval or the square root of two apart.
#pragma once
#include <vector>

namespace bw {

struct ProfileNode {
  int row = 0, col = 0;
  bool operator==(const ProfileNode&) const = default;
};

struct ProfilePath {
  std::vector<ProfileNode> nodes;  // from the first end to the second; none for a single node
  bool alongColumn = false;        // both ends in one column
};

ProfilePath profilePath(int I1, int J1, int I2, int J2);

}  // namespace bw
