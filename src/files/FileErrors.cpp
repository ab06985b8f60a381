#include "files/FileErrors.h"

#include <cerrno>

#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

const std::array<const char*, 49> FileErrorTexts = {
    " ",                                            // 0
    "Ungültige Funktionsnummer",                    // 1
    "Datei oder Verzeichnis existiert nicht",       // 2
    "Pfad nicht gefunden",                          // 3
    "Zu viele Dateien offen",                       // 4
    "Zugriff verweigert",                           // 5
    "Ungültiges Dateihandle",                       // 6
    "Speicherblöcke zerstört",                      // 7
    "Zu wenig Speicher",                            // 8
    "Ungültige Speicherblockadresse",               // 9
    "Ungültiges Environment",                       // 10
    "Ungültiges Format",                            // 11
    "Ungültiger Zugriffscode",                      // 12
    "Ungültige Daten",                              // 13
    "Unbekannter Fehler",                           // 14
    "Ungültige Laufwerksangabe",                    // 15
    "Versuch das aktuelle Verzeichnis zu löschen",  // 16
    "Nicht das gleiche Gerät",                      // 17
    "Keine Dateien mehr",                           // 18
    "Ungültiges Argument",                          // 19
    "Argumentliste zu lang",                        // 20
    "Fehler beim EXEC-Format",                      // 21
    "Kreuzverbindung von Geräten",                  // 22
    "Zu viele Dateien offen",                       // 23
    "no child process",                             // 24
    "Unix only",                                    // 25
    "Unix only",                                    // 26
    "Unix only",                                    // 27
    "Kein Platz mehr auf dem Gerät",                // 28
    "Ungültiges SEEK-Kommando",                     // 29
    "Read only Dateisystem",                        // 30
    "Unix only",                                    // 31
    "Unterbrochene Pipeline",                       // 32
    "Mathe Argumentfehler",                         // 33
    "Ergebnis zu groß",                             // 34
    "Datei existiert schon",                        // 35
    "Datei ist verriegelt",                         // 36
    "Operation nicht erlaubt",                      // 37
    "Unix only",                                    // 38
    "Unterbrochener Funktionsaufruf",               // 39
    "Eingabe/Ausgabe Fehler",                       // 40
    "Gerät oder Adresse existiert nicht",           // 41
    "Resource zur Zeit nicht verfügbar",            // 42
    "Unix only",                                    // 43
    "Resource ist beschäftigt",                     // 44
    "Unix only",                                    // 45
    "Unix only",                                    // 46
    "Unix only",                                    // 47
    " ",                                            // 48
};

namespace {

constexpr int kUnknownError = 14;

struct ErrnoMeaning {
  int LinuxError;
  int TextIndex;  // into FileErrorTexts
};

// Linux error numbers and the table entry that says the same thing.
constexpr ErrnoMeaning kErrnoMeanings[] = {
    {0, 0},
    {EPERM, 5},          // the user may not, or a FIFO or device as a data file: "Zugriff verweigert"
    {EACCES, 5},
    {EISDIR, 5},         // a directory as a data file, refused as access is elsewhere
    {ENOENT, 2},
    {ENOTDIR, 3},        // a part of the path is no directory
    {ENAMETOOLONG, 3},
    {ELOOP, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    {EBADF, 6},
    {ENOMEM, 8},
    {EFAULT, 9},
#ifdef ENOMEDIUM  // Linux only, as EDQUOT below
    {ENOMEDIUM, 15},
#endif
    {EXDEV, 17},
    {EINVAL, 19},
    {E2BIG, 20},
    {ENOEXEC, 21},
    {ECHILD, 24},
    {ENOSPC, 28},
#ifdef EDQUOT
    {EDQUOT, 28},
#endif
    {EFBIG, 28},         // the file may grow no further on this device
    {ESPIPE, 29},
    {EROFS, 30},
    {EPIPE, 32},
    {EDOM, 33},
    {ERANGE, 34},
    {EOVERFLOW, 34},
    {EEXIST, 35},
    {EDEADLK, 36},
    {ENOLCK, 36},
    {EINTR, 39},
    {EIO, 40},
    {ENXIO, 41},
    {ENODEV, 41},
    {EAGAIN, 42},
    {EBUSY, 44},
    {ETXTBSY, 44},
};

}  // namespace

const char* FileErrorText(int errorNumber) {
  for (const ErrnoMeaning& meaning : kErrnoMeanings) {
    if (meaning.LinuxError == errorNumber) return FileErrorTexts[static_cast<size_t>(meaning.TextIndex)];
  }
  return FileErrorTexts[kUnknownError];
}

void ShowFileError(Session& session, const std::string& path, int errorNumber) {
  PlainNotice(session, "Fehler beim Öffnen der Datei\n\n" + path + "\n\n" + FileErrorText(errorNumber));
}

void ShowDataFileError(Session& session, int errorNumber) {
  ShowFileError(session, session.settings.LastFilePath, errorNumber);
}

}  // namespace zevode
