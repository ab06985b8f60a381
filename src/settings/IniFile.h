#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zevode {

// A private-profile (INI) file as the Windows profile functions treat it:
// section and key names match without regard to case; writing a key replaces
// its value in place or appends it to its section, creating the section or the
// file when missing; every other line is kept byte for byte. Lines end in LF,
// CR LF or a lone CR (old Mac files); an added line ends as the line before
// it does (a lone CR just before an LF would join the two into one line
// end), in the file's own style where no line ends before it.
// A UTF-8 byte-order mark at the start is set aside and written back.
class IniFile {
 public:
  // Reads the file; a missing or unreadable file reads as empty (false).
  // Only a regular file is read: a FIFO or a device would block or never end.
  bool Load(const std::string& path);
  // Writes the file whole or not at all; false when it was not written.
  // The old file is replaced only by a complete new one: through a symbolic
  // link its target is written, and its mode is kept. A file that exists but
  // could not be loaded, that is not a regular file, or that its user may not
  // write (no write permission, or no write bit at all) is left untouched.
  bool Save(const std::string& path) const;

  // The value of key in section, trimmed of blanks and of one pair of
  // enclosing quotes; nullopt when the key is missing.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // The signed decimal number at the start of the value: 12abc reads 12, a
  // value without digits 0, a missing key fallback.
  int GetInt(const std::string& section, const std::string& key, int fallback) const;

  // A value that holds a line end would write lines of its own into the
  // file: it is refused (false) and the key keeps its old value.
  bool Set(const std::string& section, const std::string& key, const std::string& value);

  const std::string& Text() const { return text_; }

 private:
  struct Line {
    size_t begin;  // offset of the line in text_
    size_t end;    // offset just past its content, before the line end
    size_t next;   // offset of the next line
  };
  std::vector<Line> Lines() const;
  std::string Newline() const;
  // The line end just before offset at; Newline() where none ends there.
  std::string NewlineBefore(size_t at) const;

  std::string text_;             // without a byte-order mark
  bool byteOrderMark_ = false;   // the file started with one
  bool unreadable_ = false;      // the file exists but could not be read
};

// The number at the start of text, read as the profile functions read integers.
int ProfileInt(const std::string& text);

}  // namespace zevode
