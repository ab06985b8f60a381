#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zevode {

// A private-profile (INI) file as the Windows profile functions treat it:
// section and key names match without regard to case; writing a key replaces
// its value in place or appends it to its section, creating the section or the
// file when missing; every other line is kept byte for byte.
class IniFile {
 public:
  // Reads the file; a missing or unreadable file reads as empty (false).
  bool Load(const std::string& path);
  // Writes the file; false when it cannot be written.
  bool Save(const std::string& path) const;

  // The value of key in section, trimmed of blanks and of one pair of
  // enclosing quotes; nullopt when the key is missing.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // The signed decimal number at the start of the value: 12abc reads 12, a
  // value without digits 0, a missing key fallback.
  int GetInt(const std::string& section, const std::string& key, int fallback) const;

  void Set(const std::string& section, const std::string& key, const std::string& value);

  const std::string& Text() const { return text_; }

 private:
  struct Line {
    size_t begin;  // offset of the line in text_
    size_t end;    // offset just past its content, before the line end
    size_t next;   // offset of the next line
  };
  std::vector<Line> Lines() const;
  std::string Newline() const;

  std::string text_;
};

// The number at the start of text, read as the profile functions read integers.
int ProfileInt(const std::string& text);

}  // namespace zevode
