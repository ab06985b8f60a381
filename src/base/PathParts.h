#pragma once

#include <string>

namespace zevode {

// A path taken apart as the system's path splitting does: drive (always
// empty on Linux), directory with its closing separator, name, extension
// with its dot.
struct PathParts {
  std::string Drive;
  std::string Directory;
  std::string Name;
  std::string Extension;

  std::string DriveAndDirectory() const { return Drive + Directory; }
  std::string NameAndExtension() const { return Name + Extension; }
  std::string Joined() const { return Drive + Directory + Name + Extension; }
};

PathParts SplitPath(const std::string& path);

// directory with its closing separator; an empty directory stays empty.
std::string WithSlash(std::string directory);

}  // namespace zevode
