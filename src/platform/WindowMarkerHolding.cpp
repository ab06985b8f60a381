#include "platform/WindowMarker.h"

#include <utility>

namespace zevode {

// What the markers of every system do alike; the names and how a name is
// held are the system's own (WindowMarker.cpp, windows/WindowMarker.cpp).

WindowMarker::WindowMarker(WindowMarker&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

WindowMarker& WindowMarker::operator=(WindowMarker&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

WindowMarker::~WindowMarker() { Release(); }

bool WindowMarker::Hold(const std::string& directory, const std::string& title) {
  return HoldName(TitleName(directory, title));
}

bool WindowMarker::HoldBox(const std::string& box) { return HoldName(BoxName(box)); }

bool WindowMarker::Exists(const std::string& directory, const std::string& title) {
  return NameExists(TitleName(directory, title));
}

bool WindowMarker::BoxExists(const std::string& box) { return NameExists(BoxName(box)); }

}  // namespace zevode
