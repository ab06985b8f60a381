#include "base/PathParts.h"

namespace zevode {

std::string WithSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

PathParts SplitPath(const std::string& path) {
  PathParts parts;
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  parts.Directory = path.substr(0, nameStart);
  const std::string file = path.substr(nameStart);
  const size_t dot = file.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot == 0) {
    parts.Name = file;
  } else {
    parts.Name = file.substr(0, dot);
    parts.Extension = file.substr(dot);
  }
  return parts;
}

}  // namespace zevode
