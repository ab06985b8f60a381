#pragma once

#include <string>

namespace zevode {

// A named, cross-process marker that stands for "a top-level window with this
// exact title exists", or for "a command drives this programmer box". It is a
// Unix socket bound to an abstract name: it takes no file, so nothing left in
// the file system (a directory of its name, another user's file) can stand in
// its way, and the kernel frees the name when the process dies.
//
// Any user may bind any abstract name, so a name alone proves nothing. Every
// name carries the user id, and a marker counts only when the kernel's socket
// diagnostics name that user as the socket's owner: a name bound first by
// another user is ignored, and the holder then takes the name with a random
// suffix, which no one can guess in advance.
//
// The marker that stands for "a chip command runs" in a window: the window's
// companion window carries this title.
inline constexpr const char* kBusyTitle = "KorvexDevil";

class WindowMarker {
 public:
  WindowMarker() = default;
  WindowMarker(const WindowMarker&) = delete;
  WindowMarker& operator=(const WindowMarker&) = delete;
  WindowMarker(WindowMarker&& other) noexcept;
  WindowMarker& operator=(WindowMarker&& other) noexcept;
  ~WindowMarker();

  // Holds the marker for title in directory (a name space: windows of one
  // desktop session); false when one of the user's processes holds it.
  bool Hold(const std::string& directory, const std::string& title);
  // Holds the marker for a programmer box: one per box and user, whatever
  // the session.
  bool HoldBox(const std::string& box);
  void Release();
  bool Held() const { return descriptor_ >= 0; }

  // True when some process of this user, this one included, holds the marker.
  static bool Exists(const std::string& directory, const std::string& title);
  static bool BoxExists(const std::string& box);

  // The abstract names, without the leading NUL; they carry this process's
  // user id.
  static std::string TitleName(const std::string& directory, const std::string& title);
  static std::string BoxName(const std::string& box);

  // $XDG_RUNTIME_DIR, or a per-user name under /tmp: the window markers'
  // name space. Nothing is created there.
  static std::string DefaultDirectory();

 private:
  bool HoldName(const std::string& name);
  static bool NameExists(const std::string& name);

  int descriptor_ = -1;
};

}  // namespace zevode
