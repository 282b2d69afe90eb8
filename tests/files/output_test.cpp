#include "files/output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace bw::files {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;
namespace fs = std::filesystem;

// The folder's entries with what each holds (a file's bytes, or its kind),
// so that "nothing changed" is one comparison.
std::vector<std::string> stateOf(const std::string& folder) {
  std::vector<std::string> state;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      state.push_back(name + " -> " + fs::read_symlink(e.path()).string());
    else if (e.is_regular_file())
      state.push_back(name + " = " + readFile(e.path().string()));
    else
      state.push_back(name + " (" + std::to_string(static_cast<int>(e.status().type())) + ")");
  }
  std::sort(state.begin(), state.end());
  return state;
}

bool root() { return ::geteuid() == 0; }

void makeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::close(fd);
}

struct Hostile {
  const char* what;
  void (*prepare)(const TempDir& dir);  // makes what "out" is
  const char* reason;                   // in the message
  bool needsRoot = false;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }

class HostileTargets : public ::testing::TestWithParam<Hostile> {};

// Each refused name: the reason is told, and the folder is exactly as it was.
TEST_P(HostileTargets, AreRefusedAndChangeNothing) {
  if (GetParam().needsRoot && !root()) GTEST_SKIP() << "making a device node needs root";
  TempDir dir;
  GetParam().prepare(dir);
  const std::vector<std::string> before = stateOf(dir.path());
  const auto failure = writeWhole(dir.file("out"), "new");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find(GetParam().reason), std::string::npos) << *failure;
  EXPECT_EQ(failure->find(".brackwen-partial"), std::string::npos) << *failure;
  EXPECT_EQ(stateOf(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileTargets,
    ::testing::Values(
        Hostile{"folder", [](const TempDir& d) { fs::create_directory(d.file("out")); }, "It is a directory"},
        Hostile{"fifo", [](const TempDir& d) { ::mkfifo(d.file("out").c_str(), 0600); }, "not a regular file"},
        Hostile{"socket", [](const TempDir& d) { makeSocket(d.file("out")); }, "not a regular file"},
        Hostile{"device", [](const TempDir& d) { ::mknod(d.file("out").c_str(), S_IFCHR | 0666, makedev(1, 7)); },
                "not a regular file", true},
        Hostile{"link_to_fifo",
                [](const TempDir& d) {
                  ::mkfifo(d.file("pipe").c_str(), 0600);
                  fs::create_symlink("pipe", d.file("out"));
                },
                "not a regular file"},
        Hostile{"read_only",
                [](const TempDir& d) {
                  writeFile(d.file("out"), "old");
                  ::chmod(d.file("out").c_str(), 0444);
                },
                "write-protected"},
        Hostile{"dangling_link", [](const TempDir& d) { fs::create_symlink("nowhere", d.file("out")); },
                "does not exist; it is not followed"},
        Hostile{"missing_folder", [](const TempDir& d) { fs::create_symlink("gone/out", d.file("out")); },
                "does not exist"}),
    [](const auto& info) { return std::string(info.param.what); });

struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// A file with one link is replaced by a new one (a new inode) that has all
// that the old one had: mode, owner, group, extended attributes, ACL.
TEST(FileOutput, ReplacesAFileKeepingWhatItHad) {
  TempDir dir;
  const std::string name = dir.file("out");
  writeFile(name, "old");
  ::chmod(name.c_str(), 0640);
  if (root()) {
    ASSERT_EQ(::chown(name.c_str(), 12345, 54321), 0);
  }
  ASSERT_EQ(::setxattr(name.c_str(), "user.origin", "survey", 6, 0), 0);
  // An access list granting user 4321 reading: the ACL's own binary layout.
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  struct {
    std::uint32_t version = 2;
    Entry e[5] = {{1, 6, ~0u}, {2, 4, 4321}, {4, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
  } acl;
  const bool acls = ::setxattr(name.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
  const struct stat before = statOf(name);

  ASSERT_FALSE(writeWhole(name, "new"));
  const struct stat after = statOf(name);
  EXPECT_EQ(readFile(name), "new");
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  char value[16] = {};
  EXPECT_EQ(::getxattr(name.c_str(), "user.origin", value, sizeof value), 6);
  EXPECT_STREQ(value, "survey");
  if (acls) {
    decltype(acl) back{};
    EXPECT_EQ(::getxattr(name.c_str(), "system.posix_acl_access", &back, sizeof back), ssize_t(sizeof acl));
    EXPECT_EQ(std::memcmp(&back, &acl, sizeof acl), 0);
  }
  EXPECT_EQ(stateOf(dir.path()), std::vector<std::string>{"out = new"});
}

// A link the user names is written through and stays a link; a file with
// several hard links is rewritten in place, so that every name sees it.
TEST(FileOutput, WritesThroughLinksAndKeepsHardLinksTogether) {
  TempDir dir;
  fs::create_directory(dir.file("real"));
  writeFile(dir.file("real/grid"), "old");
  fs::create_symlink("real/grid", dir.file("soft"));
  ASSERT_FALSE(writeWhole(dir.file("soft"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(dir.file("soft")));
  EXPECT_EQ(readFile(dir.file("real/grid")), "through the link");

  ASSERT_EQ(::link(dir.file("real/grid").c_str(), dir.file("hard").c_str()), 0);
  const ino_t inode = statOf(dir.file("hard")).st_ino;
  ASSERT_FALSE(writeWhole(dir.file("hard"), "both names"));
  EXPECT_EQ(statOf(dir.file("hard")).st_ino, inode);
  EXPECT_EQ(readFile(dir.file("real/grid")), "both names");
  EXPECT_EQ(stateOf(dir.file("real")), std::vector<std::string>{"grid = both names"});
}

// Made-up names must be new: neither a file nor a link of that name is touched.
TEST(FileOutput, MadeUpNamesRefuseWhatIsThere) {
  TempDir dir;
  writeFile(dir.file("victim"), "keep");
  fs::create_symlink("victim", dir.file("link"));
  writeFile(dir.file("taken"), "older");
  for (const char* name : {"link", "taken"}) {
    try {
      FileOutput out(dir.file(name), Naming::kMade);
      FAIL() << name << " was accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.reason(), Reason::kTaken) << name;
    }
  }
  FileOutput out(dir.file("fresh"), Naming::kMade);
  out.write("picture");
  writeFile(dir.file("fresh"), "came meanwhile");
  EXPECT_THROW(out.commit(), Error);
  EXPECT_EQ(readFile(dir.file("fresh")), "came meanwhile");
  EXPECT_EQ(readFile(dir.file("victim")), "keep");
}

// A writer of several files: a header "out.ers" and its data file "out".
void writeTwo(const StagedOutput& staged, const std::string& what) {
  writeFile(staged.path(), what + " header");
  writeFile(staged.path().substr(0, staged.path().size() - 4), what + " data");
}

TEST(StagedOutput, RefusesToOverwriteAFileItDidNotWrite) {
  TempDir dir;
  writeFile(dir.file("out"), "someone's survey");
  const std::vector<std::string> before = stateOf(dir.path());
  try {
    StagedOutput staged(dir.file("out.ers"), {"out"});
    FAIL() << "a foreign file was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.reason(), Reason::kForeign);
    EXPECT_NE(std::string(e.what()).find("a file this program did not write"), std::string::npos);
  }
  // The writer's extra file is found at the end all the same.
  {
    StagedOutput staged(dir.file("out.ers"));
    writeTwo(staged, "new");
    EXPECT_THROW(staged.commit(), Error);
  }
  EXPECT_EQ(stateOf(dir.path()), before);
}

TEST(StagedOutput, PutsAllInPlaceOrNone) {
  TempDir dir;
  fs::create_directory(dir.file("out"));
  {
    StagedOutput staged(dir.file("out.ers"));
    writeTwo(staged, "new");
    EXPECT_THROW(staged.commit(), Error);
  }
  EXPECT_EQ(stateOf(dir.path()).size(), 1u);
  fs::remove(dir.file("out"));
  {
    StagedOutput staged(dir.file("out.ers"), {"out"});
    writeTwo(staged, "first");
    staged.commit();
  }
  EXPECT_EQ(stateOf(dir.path()), (std::vector<std::string>{"out = first data", "out.ers = first header"}));
  // The header has a second hard link, so it is rewritten in place, after
  // its data file was renamed into place; when that fails (a file size
  // limit) the data file is put back.
  ASSERT_EQ(::link(dir.file("out.ers").c_str(), dir.file("alias.ers").c_str()), 0);
  const std::vector<std::string> before = stateOf(dir.path());
  {
    StagedOutput staged(dir.file("out.ers"), {"out"});
    writeFile(staged.path(), std::string(8192, 'h'));
    writeFile(staged.path().substr(0, staged.path().size() - 4), "second data");
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(staged.commit(), Error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(stateOf(dir.path()), before);
}

// A run ended by a signal that can be caught leaves no temporary behind;
// one that KILL ended leaves one, which the next output there removes.
TEST(Temporaries, AreRemovedOnSignalsAndByTheNextRun) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
    TempDir dir;
    writeFile(dir.file("out"), "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
      StagedOutput staged(dir.file("out"));
      writeFile(staged.path(), std::string(100000, 'p'));
      FileOutput single(dir.file("other"));
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const std::vector<std::string> after = stateOf(dir.path());
    if (signal == SIGKILL) {
      EXPECT_EQ(after.size(), 2u);
      EXPECT_EQ(after[0].rfind(".brackwen-partial-", 0), 0u) << after[0];
      ASSERT_FALSE(writeWhole(dir.file("next"), "next run"));
      EXPECT_EQ(stateOf(dir.path()), (std::vector<std::string>{"next = next run", "out = old"}));
    } else {
      EXPECT_EQ(after, std::vector<std::string>{"out = old"}) << "signal " << signal;
    }
  }
}

// A temporary whose writer is still at work is not swept away.
TEST(Temporaries, OfARunningWriterStay) {
  TempDir dir;
  StagedOutput staged(dir.file("out"));
  writeFile(staged.path(), "in progress");
  ASSERT_FALSE(writeWhole(dir.file("other"), "x"));
  EXPECT_EQ(readFile(staged.path()), "in progress");
  staged.commit();
  EXPECT_EQ(readFile(dir.file("out")), "in progress");
}

}  // namespace
}  // namespace bw::files
