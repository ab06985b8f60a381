#pragma once

#include <string>

namespace zevode {

struct Environment;

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending in '/'.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Start-up directory here, home in home/, markers in markers/. Defined in
  // TempDirEnvironment.cpp, with the platform layer's tests and above: the
  // tests of a layer below it use the directory without it.
  Environment MakeEnvironment() const;

 private:
  std::string path_;
};

}  // namespace zevode
