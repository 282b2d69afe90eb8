/*
 * Writes new content away from its target and hands it to placeAll only on commit. FileOutput
 * holds one file, unnamed where the file system allows it, while StagedOutput gives a writer a
 * fresh folder and collects whatever files it finds there. Both examine the target on
 * construction, so a refused name throws before any content is written.
 */
#include "files/output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "files/placement.h"

namespace bw::files {

namespace {

// Kernels that do not know O_TMPFILE see a folder opened for writing and answer EISDIR; file
// systems without it answer EOPNOTSUPP.
bool unnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// The mask can be read only by setting it, so it is put back at once. fchmod ignores the mask,
// hence the subtraction here: 022 turns 0666 into 0644.
mode_t creationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file of a several-file output other than its main one.
Target companion(const std::string& path, const Target& main, bool owned = false) {
  try {
    Target t = examine(path, Naming::kChosen);
    if (t.kind != Target::Kind::kAbsent && main.kind == Target::Kind::kAbsent && !owned)
      throw Error(Reason::kForeign,
                  "It would overwrite " + path + ", a file this program did not write; nothing is written.", EEXIST);
    return t;
  } catch (const Error& e) {
    // This refusal, thrown just above, already names the file, so it passes unchanged; the others
    // gain the file's name.
    if (e.reason() == Reason::kForeign) throw;
    throw Error(e.reason(), "The file " + path + " that goes with it cannot be written. " + e.what(), e.code());
  }
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) throw systemError("cannot be written");
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  return names;
}

}  // namespace

FileOutput::FileOutput(const std::string& name, Naming naming) : naming_(naming), target_(examine(name, naming)) {
  if (naming == Naming::kChosen) sweepLeftovers(target_.folder);
  fd_ = Fd(::open(target_.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
  if (!fd_.ok() && unnamedUnsupported(errno)) {
    named_.emplace(target_.folder, Temporary::Kind::kFile);
    if (::fchmod(named_->fd(), creationMode()) != 0) throw systemError("cannot be created");
    // fd_ closes what it holds, so it gets a duplicate of its own.
    fd_ = Fd(::dup(named_->fd()));
    path_ = named_->path();
    return;
  }
  if (!fd_.ok() && (errno == EACCES || errno == EPERM) && target_.kind != Target::Kind::kAbsent) {
    // A file the user may write in a folder they may not: it can only be
    // rewritten where it is, from a scratch copy in the temporary folder.
    std::error_code ec;
    const std::string temp = std::filesystem::temp_directory_path(ec).string();
    fd_ = Fd(::open(temp.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    target_.kind = Target::Kind::kInPlace;
    // Should the scratch file fail to open too, the message below gives the folder's refusal as
    // the reason.
    errno = EACCES;
  }
  if (!fd_.ok()) throw systemError("cannot be created");
  path_ = "/proc/self/fd/" + std::to_string(fd_.get());
}

void FileOutput::write(std::string_view data) {
  while (!data.empty()) {
    // The offset is written_, so the descriptor's own position is neither used nor moved.
    const ssize_t n = ::pwrite(fd_.get(), data.data(), data.size(), written_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      throw systemError("cannot be written");
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    written_ += n;
  }
}

void FileOutput::commit() {
  std::vector<Piece> pieces{{fd_.get(), named_ ? named_->path() : "", target_}};
  placeAll(pieces, target_.folder, naming_);
  if (named_) named_->forget();
}

std::optional<std::string> writeWhole(const std::string& name, std::string_view content) {
  try {
    FileOutput out(name);
    out.write(content);
    out.commit();
    return std::nullopt;
  } catch (const Error& e) {
    return e.what();
  }
}

StagedOutput::StagedOutput(const std::string& name, const std::vector<std::string>& companions)
    : target_(examine(name, Naming::kChosen)) {
  // Only the throw matters here; the targets are examined afresh in commit().
  for (const std::string& c : companions) companion(target_.folder + "/" + c, target_);
  sweepLeftovers(target_.folder);
  folder_ = std::make_unique<Temporary>(target_.folder, Temporary::Kind::kFolder);
  path_ = folder_->path() + "/" + baseName(target_.path);
}

void StagedOutput::commit() {
  const std::string main = baseName(target_.path);
  // The disk may have changed while the writer worked, so the main target is examined again, and
  // the companions are judged against this result.
  const Target now = examine(target_.path, Naming::kChosen);
  std::vector<Piece> pieces;
  std::vector<Fd> open;
  bool haveMain = false;
  for (const std::string& entry : entriesOf(folder_->path())) {
    const std::string staged = folder_->path() + "/" + entry;
    // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps a FIFO without a writer
    // from blocking the open before fstat can refuse it.
    Fd fd(::open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
      throw Error(Reason::kNotRegular, "The writer made something other than a file beside it; nothing is written.");
    const bool owned = std::find(owned_.begin(), owned_.end(), entry) != owned_.end();
    Piece p{fd.get(), staged, entry == main ? now : companion(target_.folder + "/" + entry, now, owned)};
    // A Piece holds the bare descriptor number, so the owner must live until placeAll returns;
    // moving an Fd keeps the number.
    open.push_back(std::move(fd));
    haveMain = haveMain || entry == main;
    if (entry == main)
      pieces.push_back(std::move(p));
    else
      pieces.insert(pieces.begin(), std::move(p));  // the main file goes last
  }
  if (!haveMain) throw Error(Reason::kSystem, "The writer made no file of that name; nothing is written.", EIO);
  placeAll(pieces, folder_->path(), Naming::kChosen);
}

}  // namespace bw::files
