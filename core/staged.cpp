#include "core/staged.h"

#include <unistd.h>

#include <filesystem>

#include "files/output.h"

namespace brackwen {

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

constexpr const char* kSideFile = ".aux.xml";  // GDAL's file of statistics and metadata

}  // namespace

StagedOutput::StagedOutput(const std::string& target, const std::vector<std::string>& companions) : target_(target) {
  try {
    out_ = std::make_unique<bw::files::StagedOutput>(target, companions);
  } catch (const bw::files::Error& e) {
    throw Error(ErrorCode::WriteFailed, target + ": " + e.what());
  }
  out_->own(std::filesystem::path(out_->target()).filename().string() + kSideFile);
}

StagedOutput::~StagedOutput() = default;

const std::string& StagedOutput::path() const { return out_->path(); }

std::string StagedOutput::told(const std::string& message) const {
  return replaced(replaced(message, path(), target_), bw::files::folderOf(path()), bw::files::folderOf(target_));
}

void StagedOutput::commit() {
  const std::string side = out_->target() + kSideFile;
  std::error_code ec;  // a name with no room for the side file's longer one has none
  const bool freshSide = std::filesystem::exists(path() + kSideFile, ec);
  try {
    out_->commit();
  } catch (const bw::files::Error& e) {
    throw Error(ErrorCode::WriteFailed, target_ + ": " + e.what());
  }
  // GDAL's side file, left by an earlier file of this name, would describe
  // the old file instead of the new one.
  if (!freshSide) ::unlink(side.c_str());
}

}  // namespace brackwen
