// Grid files far longer than any grid: reading one takes memory bounded by
// the grid's size, whatever the file holds. Each file is read in a child
// process whose peak resident size is compared before and after.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gridfiles/gridfiles.h"
#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::TempDir;

constexpr long kFileBytes = 48L << 20;
constexpr long kAllowedGrowthKb = 8L << 10;  // a sixth of the file

// Writes `head`, then `filler` repeated up to kFileBytes, then `tail`.
void writeLong(const std::string& path, const std::string& head, const std::string& filler, const std::string& tail) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(head.data(), 1, head.size(), f);
  std::string chunk;
  while (chunk.size() < (1u << 20)) chunk += filler;
  for (long written = 0; written < kFileBytes; written += static_cast<long>(chunk.size()))
    std::fwrite(chunk.data(), 1, chunk.size(), f);
  std::fwrite(tail.data(), 1, tail.size(), f);
  ASSERT_EQ(std::fclose(f), 0);
}

long peakKb() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct LongFile {
  const char* what;
  std::string head, filler, tail;
  bool accepted;
};

void PrintTo(const LongFile& f, std::ostream* os) { *os << f.what; }

class LongFiles : public testing::GridfilesTest, public ::testing::WithParamInterface<LongFile> {};

TEST_P(LongFiles, AreReadInBoundedMemory) {
  TempDir dir;
  const std::string name = dir.file("long.grd");
  const LongFile& f = GetParam();
  writeLong(name, f.head, f.filler, f.tail);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    testing::ConsoleTap console(pc, std::string(8, '\n'));
    const long before = peakKb();
    std::string infil = name, gridid;
    int nrow = 0, ncol = 0;
    float xlo, xhi, ylo, yhi, zlo, zhi;
    const bool ok = READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, WKRE);
    const long growth = peakKb() - before;
    std::fprintf(stderr, "%s: peak grew by %ld kB\n", f.what, growth);
    ::_exit(ok != f.accepted ? 2 : growth > kAllowedGrowthKb ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_NE(WEXITSTATUS(status), 2) << "the file was " << (f.accepted ? "refused" : "accepted");
  EXPECT_NE(WEXITSTATUS(status), 3) << "reading took more than " << kAllowedGrowthKb << " kB";
}

const std::string kHeader = "DSAA\n4 4\n0 3\n0 3\n1 16\n";

INSTANTIATE_TEST_SUITE_P(
    Files, LongFiles,
    ::testing::Values(
        // The values after the last of a group are passed over, however many.
        LongFile{"long_line_of_values", kHeader + "1 2 3 4", " 5", "\n5 6 7 8\n9 10 11 12\n13 14 15 16\n", true},
        LongFile{"long_first_line", "DSAA", "x", "\n4 4\n0 3\n0 3\n1 16\n1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n",
                 true},
        LongFile{"blank_lines", kHeader, "\n", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n", true},
        LongFile{"nul_bytes", "", std::string(1, '\0'), "", false},
        LongFile{"one_long_value", kHeader + "1 2 ", "7", " 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n", false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace bw
