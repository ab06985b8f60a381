#pragma once

#include <string>
#include <string_view>

namespace zevode {

// Names read from files (device library, settings) come from either world:
// UTF-8, or Windows-1252 where they were written on Windows. For showing, a
// name that is valid UTF-8 is taken as it is, any other as Windows-1252 and
// turned into UTF-8. The bytes themselves stay as they were read: only what
// is shown is converted, so what is written back is what was read.
std::string DisplayText(std::string_view bytes);

// A message whose parts may come from either world (German texts in UTF-8,
// a chip name or a path in Windows-1252): every well-formed UTF-8 sequence
// stays, every other byte is taken as Windows-1252. Valid UTF-8 is unchanged.
std::string DisplayMessage(std::string_view bytes);

// Whether bytes is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace zevode
