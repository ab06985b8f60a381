#pragma once

#include <array>
#include <string>

namespace zevode {

struct Session;

// The German error texts of the file-error notice, in the order of the
// error numbers of the platform the program comes from (0 to 48).
extern const std::array<const char*, 49> FileErrorTexts;

// The text for a Linux error number. The table's own numbering names the
// wrong cause on Linux (EACCES is 13, "Ungültige Daten" there), so the number
// is matched by meaning; a number without a counterpart gives
// "Unbekannter Fehler".
const char* FileErrorText(int errorNumber);

// The one file-error notice, for every failed file call (open, read,
// write, seek or delete): the plain notice "Fehler beim Öffnen der Datei",
// the path and the text of errorNumber. Callers take errno right after the
// failed call, before any other notice can change it.
void ShowFileError(Session& session, const std::string& path, int errorNumber);
// The same for the current data file (LastFilePath).
void ShowDataFileError(Session& session, int errorNumber);

}  // namespace zevode
