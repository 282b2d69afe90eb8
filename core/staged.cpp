#include "core/staged.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "brackwen/grid.h"

namespace brackwen {

namespace fs = std::filesystem;

StagedOutput::StagedOutput(const std::string& target) : target_(target) {
  const fs::path t(target);
  if (t.filename().empty()) throw Error(ErrorCode::WriteFailed, target + ": not a file name");
  const fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
  std::string pattern = (dir / ".brackwen-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw Error(ErrorCode::WriteFailed, target + ": cannot write in " + dir.string() + ": " + std::strerror(errno));
  folder_ = pattern;
  staged_ = (fs::path(folder_) / t.filename()).string();
}

StagedOutput::~StagedOutput() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void StagedOutput::commit() {
  const fs::path dir = fs::path(target_).has_parent_path() ? fs::path(target_).parent_path() : fs::path(".");
  // A file that already stands at the target keeps its permissions.
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  const bool freshSide = fs::exists(fs::path(folder_) / (fs::path(target_).filename().string() + ".aux.xml"));
  for (const auto& entry : fs::directory_iterator(folder_)) {
    std::error_code ec;
    const fs::path to = dir / entry.path().filename();
    if (replacing && entry.path().filename() == fs::path(target_).filename())
      fs::permissions(entry.path(), static_cast<fs::perms>(old.st_mode & 07777), ec);
    fs::rename(entry.path(), to, ec);
    if (ec) throw Error(ErrorCode::WriteFailed, to.string() + ": cannot put the file in place: " + ec.message());
  }
  // GDAL's side file of statistics and metadata, left by an earlier file of
  // this name, would describe the old file instead of the new one.
  if (!freshSide) {
    std::error_code ignored;
    fs::remove(target_ + ".aux.xml", ignored);
  }
}

}  // namespace brackwen
