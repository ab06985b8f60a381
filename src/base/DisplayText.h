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

// Text between the UTF-8 inside the program and the UTF-16 of a wide-character
// system interface (Windows). Inside, a name is UTF-8 or, when it is not
// valid UTF-8, Windows-1252 (see DisplayText): WideText takes it by the same
// rule, so a path read from an old settings file names the same file. A
// wchar_t holds one UTF-16 unit; a character above U+FFFF takes two.
std::wstring WideText(std::string_view text);

// UTF-8 of UTF-16 units; a lone surrogate becomes U+FFFD.
std::string Utf8Text(std::wstring_view wide);

}  // namespace zevode
