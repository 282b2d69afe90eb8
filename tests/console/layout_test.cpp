/*
 * A slash in a format ends one record and starts the next, even empty.
 */
#include "menu/console/layout.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Layout, SlashesMakeRecords) {
  const auto r = formatLayout("(/9X,'Here')");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], "");
  EXPECT_EQ(r[1], "         Here");
}

}  // namespace
}  // namespace bw
