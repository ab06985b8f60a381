#include "cli/TemporaryFile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/FileSystem.h"
#include "base/PathParts.h"

namespace zevode {

namespace {

constexpr size_t kCopyBlock = 65536;
// Another run of this process is the only thing that takes a name of its own.
constexpr int kNameAttempts = 100;
constexpr unsigned kPrivateMode = 0600;

std::string TemporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return WithSlash(directory != nullptr && *directory != '\0' ? directory : "/tmp");
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  file_.reset();
  if (!path_.empty()) RemoveFile(path_);
}

bool TemporaryFile::Create() {
  const std::string stem = TemporaryDirectory() + "zevode-cli-" + std::to_string(ProcessNumber()) + "-";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
    file_ = CreateNewFile(name, kPrivateMode);
    if (file_) {
      path_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

int CopyStream(std::FILE* from, std::FILE* to) {
  std::vector<char> block(kCopyBlock);
  for (;;) {
    errno = 0;
    const size_t got = std::fread(block.data(), 1, block.size(), from);
    if (got > 0 && std::fwrite(block.data(), 1, got, to) != got) return errno != 0 ? errno : EIO;
    if (got < block.size()) {
      if (std::ferror(from) == 0) return 0;
      return errno != 0 ? errno : EIO;
    }
  }
}

}  // namespace zevode
