#include "platform/VersionText.h"

#include <initializer_list>

namespace zevode {

namespace {

// Characters of text at the given positions; a position at or beyond the end
// contributes nothing.
std::string CharactersAt(const std::string& text, std::initializer_list<size_t> positions) {
  std::string picked;
  for (size_t position : positions) {
    if (position < text.size()) picked += text[position];
  }
  return picked;
}

}  // namespace

std::string FileVersionString() { return ZEVODE_FILE_VERSION; }

std::string ShortVersion(const std::string& fileVersion) {
  const bool oneDigitMajor = fileVersion.size() > 1 && fileVersion[1] == ',';
  // Appended piece by piece: "V" + a temporary string inserts at the front,
  // in which g++ 12 at -O3 sees a possible overlap (-Wrestrict).
  std::string version = "V";
  version += oneDigitMajor ? CharactersAt(fileVersion, {0}) : CharactersAt(fileVersion, {0, 1});
  version += '.';
  version += oneDigitMajor ? CharactersAt(fileVersion, {3, 6}) : CharactersAt(fileVersion, {4, 7});
  return version;
}

std::string WindowTitle(const std::string& fileVersion) {
  return std::string(kProgramName) + " " + ShortVersion(fileVersion);
}

}  // namespace zevode
