#include "backend/ChipImageFile.h"

#include <cstdio>
#include <utility>

#include "base/FileHandle.h"
#include "files/SavedFile.h"

namespace zevode {

bool UsableChipFile(const std::string& path) {
  const PathKind kind = StatusOfPath(path).Kind;
  return (kind == PathKind::kRegular || kind == PathKind::kMissing) && !IsForeignLink(path);
}

ChipImageFile::ChipImageFile(std::string path) : path_(std::move(path)) { refused_ = !UsableChipFile(path_); }

std::optional<std::vector<uint8_t>> ChipImageFile::ReadIfChanged(uint32_t size) {
  if (refused_ || !UsableChipFile(path_)) return std::nullopt;
  const std::optional<FileStamp> stamp = StampOfPath(path_);
  if (read_ && stamp == stamp_) return std::nullopt;
  read_ = true;
  stamp_ = stamp;
  // A missing or unreadable file is an erased chip.
  std::vector<uint8_t> bytes(size, 0xFF);
  if (!stamp) return bytes;
  FileHandle file = OpenRegularFile(path_, "rb");
  if (file) (void)std::fread(bytes.data(), 1, bytes.size(), file.get());
  return bytes;
}

bool ChipImageFile::Keep(const std::vector<uint8_t>& bytes) {
  if (refused_ || !UsableChipFile(path_)) return false;
  SavedFile file(path_);
  if (!file.Open()) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) return false;
  if (!file.Commit()) return false;
  stamp_ = StampOfPath(path_);
  return true;
}

}  // namespace zevode
