#pragma once

#include <string>

namespace zevode {

// A named, cross-process marker that stands for "a top-level window with this
// exact title exists". It is a Unix socket bound to an abstract name made of
// the marker directory and the title: it takes no file, so nothing left in
// the file system (a directory of its name, another user's file) can stand in
// its way, and the kernel frees the name when the process dies.
// The marker that stands for "a chip command runs": the window's companion
// window carries this title, and the command line holds it too, so that two
// programs never drive the port at once.
inline constexpr const char* kBusyTitle = "KorvexDevil";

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

  // $XDG_RUNTIME_DIR, or a per-user name under /tmp: the markers' name space,
  // one per user. Nothing is created there.
  static std::string DefaultDirectory();

 private:
  int descriptor_ = -1;
};

}  // namespace zevode
