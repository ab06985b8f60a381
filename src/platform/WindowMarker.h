#pragma once

#include <string>

namespace zevode {

// A named, cross-process marker that stands for "a top-level window with this
// exact title exists". It is an flock()ed file named after the title in the
// marker directory; the kernel releases it when the process dies. Release
// removes the file.
class WindowMarker {
 public:
  WindowMarker() = default;
  WindowMarker(const WindowMarker&) = delete;
  WindowMarker& operator=(const WindowMarker&) = delete;
  WindowMarker(WindowMarker&& other) noexcept;
  WindowMarker& operator=(WindowMarker&& other) noexcept;
  ~WindowMarker();

  // Holds the marker for title in directory; false when it cannot be held.
  bool Hold(const std::string& directory, const std::string& title);
  void Release();
  bool Held() const { return descriptor_ >= 0; }

  // True when some process, this one included, holds the marker for title.
  static bool Exists(const std::string& directory, const std::string& title);

  // $XDG_RUNTIME_DIR, or a per-user folder in /tmp; created when missing.
  static std::string DefaultDirectory();

 private:
  int descriptor_ = -1;
  std::string path_;  // the held marker's file
};

}  // namespace zevode
