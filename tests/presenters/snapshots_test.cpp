/*
 * Checks that saving a picture creates new files and leaves existing names alone. Three numbered
 * names are occupied beforehand, then the same frame is written repeatedly, and the test looks at
 * the old contents, the error messages and the first free name.
 */
#include "presenters/snapshots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "presenters/png.h"
#include "tests/support/session.h"

namespace bw::present {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Names already taken, by a link or a file, are never written through or
// replaced; the pictures after them are written as usual.
TEST(Snapshots, CreateOnlyNewFilesAndNeverWriteThroughALink) {
  TempDir dir, elsewhere;
  const std::string victim = elsewhere.file("victim.txt");
  writeFile(victim, "keep me");
  std::filesystem::create_symlink(victim, dir.file("screen-0001.png"));
  // This link points at nothing: opening it for writing in the ordinary way would create the
  // target, so the target's absence is checked afterwards.
  std::filesystem::create_symlink(elsewhere.file("missing.png"), dir.file("screen-0002.png"));
  writeFile(dir.file("screen-0003.png"), "older picture");

  Frame frame;
  frame.width = 4;
  frame.height = 2;
  frame.rgb = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0, 0x123456, 0xabcdef, 0x808080};
  Snapshots shots(dir.path());
  std::ostringstream errors;
  // Four calls get past the three taken names even if a call uses up just one number.
  for (int k = 0; k < 4; ++k) shots.write(frame, errors);

  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("missing.png")));
  EXPECT_EQ(readFile(dir.file("screen-0003.png")), "older picture");
  for (const char* taken : {"screen-0001.png", "screen-0002.png", "screen-0003.png"})
    EXPECT_NE(errors.str().find(std::string(taken) + ": a file of that name exists and is not replaced"),
              std::string::npos)
        << errors.str();
  Frame back;
  // Reading must succeed before the pixels mean anything, hence the ASSERT.
  ASSERT_TRUE(readPng(dir.file("screen-0004.png"), back));
  EXPECT_EQ(back.rgb, frame.rgb);
}

}  // namespace
}  // namespace bw::present
