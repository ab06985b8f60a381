#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/FileHandle.h"
#include "base/StatusCode.h"
#include "session/DeviceRecord.h"

namespace zevode {

struct Session;

// The device library EEP_LIST.CSV: manufacturer headers (":Name;...Y") and
// device lines of ten ';'-ended fields, each line enabled by a 'Y' or 'y'
// just before its line end. Read-only and never cached: every list fill and
// every lookup opens the file, scans it from the top and closes it again.

// Lines are taken in pieces of at most this many characters (line end
// included); a longer line is read as several lines.
inline constexpr size_t kLinePieceLength = 2047;

// The library path: the settings file's directory + "EEP_LIST.CSV".
std::string LibraryPath(const Session& session);

// A library field read as a number: leading white space skipped, "0x"/"0X"
// hexadecimal, a leading "0" octal, otherwise decimal; reading stops at the
// first character that does not fit; empty reads as 0. Unsigned 32-bit
// (a minus sign negates modulo 2^32, a value too large gives 0xFFFFFFFF).
uint32_t ReadLibraryNumber(std::string_view field);

// One line (or line piece) as read, CR LF already turned into LF.
struct LibraryLine {
  std::string Text;

  // The enable flag is the character just before the line end; a piece
  // without a line end has its last character taken for one.
  bool IsEnabled() const;
  bool IsHeader() const { return !Text.empty() && Text[0] == ':'; }
  // Everything before the enable flag.
  std::string_view Content() const;
  // Of a header: after ':' up to the first ';' or the enable flag.
  std::string ManufacturerName() const;
};

// Whether a parse shows its messages. A lookup validates silently while it
// counts entries, then parses the line it found with messages.
enum class Reporting { kShowMessages, kSilent };

// Validates one device line and fills record. Returns kOk, kLibraryError
// (too few fields, no message) or kInvalidDevice (message shown unless
// silent). A Pagesize of 0 is noted and set to 1; the line is accepted.
StatusCode ParseDeviceLine(Session& session, const LibraryLine& line, DeviceRecord& record, Reporting reporting);

// The open library file of one list fill or one lookup.
class DeviceLibrary {
 public:
  // Silent: none of its notices is shown.
  explicit DeviceLibrary(Session& session, Reporting reporting = Reporting::kShowMessages);
  ~DeviceLibrary();
  DeviceLibrary(const DeviceLibrary&) = delete;
  DeviceLibrary& operator=(const DeviceLibrary&) = delete;

  // kOk, or kLibraryError after "Kann Bauteilbibliothek nicht öffnen !".
  StatusCode Open();
  // Harmless when the file is not open.
  void Close();

  // The next enabled manufacturer header: kOk with its name, or
  // kNoFurtherEntry at the end of the file.
  StatusCode NextManufacturer(std::string& name);
  // Passes enabled headers up to and including number position (0-based).
  // kOk, or kLibraryError after "Hersteller in Bibliothek nicht gefunden !".
  StatusCode SeekManufacturer(int position);
  // The next enabled device line of the current section, parsed into the
  // session's DeviceRecord: its parse result, or kNoFurtherEntry at any
  // header or the end of the file.
  StatusCode NextDevice();

  // The next line or line piece; false at the end of the file.
  bool ReadLine(LibraryLine& line);

 private:
  Session& session_;
  Reporting reporting_;
  FileHandle file_;
};

// Fills the session's DeviceRecord with the chip at DeviceIndex of the
// device list of the manufacturer at ManufIndex. kOk, or kLibraryError with
// its message shown (unless silent). Every chip operation and "Daten" call
// it first.
StatusCode LoadSelectedDevice(Session& session, Reporting reporting = Reporting::kShowMessages);

}  // namespace zevode
