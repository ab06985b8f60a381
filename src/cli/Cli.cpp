#include "cli/Cli.h"

#include <array>
#include <cerrno>
#include <optional>

#include "base/FileSystem.h"
#include "base/PathParts.h"
#include "cli/CancelSignal.h"
#include "cli/ChipCommand.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "files/FileErrors.h"
#include "platform/ProcessEnvironment.h"
#include "platform/StartOptions.h"
#include "platform/VersionText.h"
#include "session/Session.h"

namespace zevode {

namespace {

using Handler = ExitStatus (*)(CliRun&);

struct CommandSpec {
  const char* Name;
  const char* Synopsis;     // the arguments, as the help shows them
  const char* Description;  // the help's lines after the synopsis
  size_t LeastArguments;
  size_t MostArguments;
  unsigned Groups;          // the OptionGroup bits it accepts
  Handler Run;
};

constexpr unsigned kChipOptions = kCommonOptions | kHardwareOptions;

// The commands in the order of the help text.
constexpr std::array kCommands = {
    CommandSpec{"list", "[HERSTELLER]",
                "die Bausteinbibliothek, wie die Auswahllisten sie zeigen: jeder Hersteller\n"
                "mit seinen Bausteinen, oder nur die Bausteine von HERSTELLER",
                0, 1, kCommonOptions, cli::ListCommand},
    CommandSpec{"info", "BAUSTEIN", "die Daten des Bausteins (\"Daten\")", 1, 1, kCommonOptions, cli::InfoCommand},
    CommandSpec{"detect", "", "sucht den Brenner an der eingestellten Portadresse", 0, 0,
                kCommonOptions | kHardwareOptions, cli::DetectCommand},
    CommandSpec{"blank", "BAUSTEIN", "Leertest: jedes Byte des Bausteins muss 0xFF sein", 1, 1, kChipOptions,
                cli::BlankCommand},
    CommandSpec{"verify", "BAUSTEIN DATEI",
                "Prüfen: der Baustein gegen DATEI (binär oder HEX, das Format ergibt\n"
                "sich aus dem Inhalt); --report prüft ohne Fragen bis zum Ende und\n"
                "schreibt den Bericht (Anzahl, Bereiche, vermutliche Ursache)",
                2, 2, kChipOptions | kReportSwitch, cli::VerifyCommand},
    CommandSpec{"program", "BAUSTEIN DATEI",
                "Brennen: DATEI (binär oder HEX) in den Baustein, danach Prüfen, wenn\n"
                "Verify in KORVEX.INI an ist; --erase löscht vorher, --protect schreibt\n"
                "mit Schreibschutz, --page-write schreibt seitenweise",
                2, 2, kChipOptions | kProgramSwitches, cli::ProgramCommand},
    CommandSpec{"erase", "BAUSTEIN",
                "löscht den Baustein, wie Brennen mit \"Baustein löschen\" (nur Bausteine\n"
                "mit Löschzeit)",
                1, 1, kChipOptions, cli::EraseCommand},
    CommandSpec{"read", "BAUSTEIN DATEI",
                "Auslesen: der ganze Baustein in DATEI, im Format --format; ohne\n"
                "--ff-save bleiben Leerzellen am Ende (binär) oder ganze Zeilen davon\n"
                "(HEX) weg. Eine bestehende Datei wird erst ersetzt, wenn alles\n"
                "geschrieben ist",
                2, 2, kChipOptions | kFormatOption | kFFSaveSwitch, cli::ReadCommand},
    CommandSpec{"sum", "[BAUSTEIN]",
                "CRC-32 und 16-Bit-Bytesumme des Bausteininhalts; mit --file DATEI\n"
                "die Prüfsummen des Abbilds der Datei über --size Bytes oder die Größe\n"
                "von BAUSTEIN, Zellen ohne Daten als 0xFF, ohne Brenner",
                0, 1, kChipOptions | kFileOption | kSizeOption, cli::SumCommand},
    CommandSpec{"dump", "BAUSTEIN",
                "zeigt den Bausteininhalt, 16 Bytes je Zeile mit ASCII, ab --from\n"
                "(sonst 0) über --length Bytes (sonst bis zum Ende)",
                1, 1, kChipOptions | kRangeOptions, cli::DumpCommand},
    CommandSpec{"convert", "EIN AUS",
                "liest EIN (binär oder HEX) in ein Bausteinabbild von --size Bytes (ohne\n"
                "--size: bis zum Ende der Daten) und schreibt es als AUS im Format --format,\n"
                "wie Auslesen einen Baustein schreibt; ohne Brenner",
                2, 2, kCommonOptions | kFormatOption | kSizeOption | kFFSaveSwitch, cli::ConvertCommand},
};

constexpr const char* kUsageLine = "Aufruf: zevode-cli [OPTIONEN] BEFEHL [ARGUMENTE]\n";

constexpr const char* kHelpIntroduction =
    "\n"
    "Die Operationen von ZEVode auf der Kommandozeile, mit demselben Ablauf wie im\n"
    "Fenster. Einstellungen (KORVEX.INI, mit [Simulator]) und Bausteinbibliothek\n"
    "(EEP_LIST.CSV) kommen aus dem Arbeitsverzeichnis; KORVEX.INI wird nie\n"
    "geschrieben. Meldungen und Fragen gehen auf die Standardfehlerausgabe.\n"
    "\n"
    "Befehle:\n";

constexpr const char* kHelpRest =
    "\n"
    "BAUSTEIN ist der Name aus der Bibliothek (AT28C256), oder HERSTELLER/NAME,\n"
    "wenn mehrere Hersteller den Namen führen.\n"
    "\n"
    "Optionen:\n"
    "  --dir VERZEICHNIS   Arbeitsverzeichnis mit KORVEX.INI und EEP_LIST.CSV\n"
    "                      (sonst das aktuelle Verzeichnis; liegt dort keine der\n"
    "                      beiden Dateien, das eigene Verzeichnis des Benutzers)\n"
    "  --user-dir          das eigene Verzeichnis des Benutzers,\n"
    "                      $XDG_DATA_HOME/zevode (sonst ~/.local/share/zevode),\n"
    "                      beim ersten Mal angelegt, mit einer Kopie der\n"
    "                      mitgelieferten Bausteinliste\n"
    "  --port ADRESSE      Portadresse, hexadezimal (378), statt PortAdress\n"
    "  --sim               der simulierte Brenner, gleich was KORVEX.INI sagt\n"
    "  -y, --yes           beantwortet die Frage vor der Operation mit OK\n"
    "  -q, --quiet         keine Zusammenfassung der Frage, kein Fortschrittsbalken\n"
    "  -f, --format F      Format der geschriebenen Datei (read, convert): bin,\n"
    "                      intel8, intel32, mcs86, s1, s2, s3, mos, tek (oder\n"
    "                      1 bis 9); über 64 KB nur bin, intel32, mcs86, s2, s3,\n"
    "                      über 1 MB nur bin, intel32, s2, s3, über 16 MB nur\n"
    "                      bin, intel32, s3;\n"
    "                      ohne --format: DataFormat aus KORVEX.INI\n"
    "  --size N            Größe des Abbilds (convert, sum): dezimal, 0x\n"
    "                      hexadezimal, mit K oder M\n"
    "  --report            verify: ohne Fragen bis zum Ende, mit Bericht\n"
    "  --file DATEI        sum: die Prüfsummen von DATEI statt des Bausteins\n"
    "  --from ADRESSE      dump: ab ADRESSE (dezimal, 0x hexadezimal)\n"
    "  --length N          dump: N Bytes\n"
    "  --erase, --no-erase\n"
    "                      vor dem Brennen löschen, statt Erase\n"
    "  --verify, --no-verify\n"
    "                      nach dem Brennen prüfen, statt Verify\n"
    "  --protect, --no-protect\n"
    "                      mit Schreibschutz brennen, statt WriteProtection\n"
    "  --page-write, --no-page-write\n"
    "                      seitenweise brennen, statt PageWrite\n"
    "  --ff-save, --no-ff-save\n"
    "                      Leerzellen (0xFF) speichern oder weglassen (read,\n"
    "                      convert), statt FFSave\n"
    "  -h, --help          diese Hilfe\n"
    "  --version           die Version\n"
    "\n"
    "Fragen: die Frage vor einer Operation beantwortet --yes mit OK; sonst wird sie\n"
    "am Terminal gestellt, und ohne Terminal heißt die Antwort Abbrechen. Ein Fehler\n"
    "(Wiederholen/Abbrechen) wird am Terminal gefragt, ohne Terminal endet die\n"
    "Operation beim ersten Fehler. Strg-C wirkt wie \"Abbrechen\": die Operation\n"
    "endet bei der nächsten Einheit und schaltet den Baustein stromlos.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg\n"
    "  1  Unterschiede beim Prüfen, Baustein nicht leer, Fehler beim Programmieren\n"
    "  2  Aufruf falsch: Befehl, Option, Baustein oder Hersteller unbekannt\n"
    "  3  kein Zugriff auf den Port, Brenner nicht gefunden oder Timeout\n"
    "  4  Dateifehler: Datendatei, Bibliothek, Pufferdatei oder die Ausgabe\n"
    "  5  abgebrochen: Frage mit Abbrechen beantwortet, oder Strg-C\n"
    "  6  read: der Baustein ist leer (nur 0xFF), nichts gespeichert (--ff-save speichert)\n";

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& command : kCommands) {
    if (name == command.Name) return &command;
  }
  return nullptr;
}

void Write(std::FILE* file, const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), file); }

int UsageError(std::FILE* err, const std::string& problem) {
  Write(err, "zevode-cli: " + problem + "\n" + kUsageLine + "Mehr mit: zevode-cli --help\n");
  return ToInt(ExitStatus::kUsage);
}

// Why the arguments do not fit the command; empty when they do.
std::string Misfit(const CommandSpec& command, const CommandLine& line) {
  const size_t count = line.Arguments.size();
  if (count < command.LeastArguments) return std::string("zu wenige Argumente für '") + command.Name + "'";
  if (count > command.MostArguments) return std::string("zu viele Argumente für '") + command.Name + "'";
  for (const std::string& argument : line.Arguments) {
    if (argument.empty()) return "leeres Argument";
  }
  if ((line.GroupsUsed & ~command.Groups) != 0) return std::string("Option passt nicht zu '") + command.Name + "'";
  return {};
}

// What was printed must have reached its destination: a full disk or a
// closed pipe makes the run a failure, never a success with a missing list.
// A signal that arrived while a run succeeded all the same makes it a
// cancelled one, as Ctrl-C always is.
int Finished(ExitStatus status, std::FILE* out, std::FILE* err) {
  // A text longer than the stream's buffer met its error while it was
  // written; errno still tells which.
  const int earlier = std::ferror(out) != 0 ? errno : 0;
  errno = 0;
  const bool flushed = std::fflush(out) == 0;
  const int error = errno != 0 ? errno : earlier;
  if (!flushed || std::ferror(out) != 0) {
    Write(err, std::string("zevode-cli: Ausgabe nicht geschrieben: ") + FileErrorText(error) + "\n");
    if (status == ExitStatus::kSuccess) status = ExitStatus::kFileError;
  }
  if (status == ExitStatus::kSuccess && CancelSignalled()) status = ExitStatus::kCancelled;
  return ToInt(status);
}

// --dir made absolute; false when it names no directory.
bool ResolveDirectory(const std::string& directory, std::string& resolvedDirectory) {
  if (!IsDirectory(directory)) return false;
  const std::optional<std::string> resolved = ResolvedPath(directory);
  if (!resolved) return false;
  resolvedDirectory = WithSlash(*resolved);
  return true;
}

// The working directory: --dir, the per-user directory, or where the process
// started (unless nothing of ZEVode is there); the exit status when there is
// none to work in, after its notice.
std::optional<ExitStatus> ChooseDirectory(const CommandLine& line, Environment& environment, std::FILE* err) {
  if (!line.Directory.empty()) {
    if (!ResolveDirectory(line.Directory, environment.StartDirectory)) {
      return static_cast<ExitStatus>(UsageError(err, "kein Verzeichnis: '" + line.Directory + "'"));
    }
    return std::nullopt;
  }
  StartOptions options;
  options.UserDirectory = line.UserDirectory;
  const WorkDirectoryResult work = FindWorkDirectory(options, environment.StartDirectory);
  if (!work.Notice.empty()) Write(err, "zevode-cli: " + work.Notice + "\n");
  if (!work.Entered) return ExitStatus::kFileError;
  if (!work.Directory.empty()) environment.StartDirectory = WithSlash(work.Directory);
  return std::nullopt;
}

}  // namespace

std::string HelpText() {
  std::string text = std::string(kUsageLine) + kHelpIntroduction;
  for (const CommandSpec& command : kCommands) {
    text += std::string("  ") + command.Name + (*command.Synopsis != '\0' ? " " : "") + command.Synopsis + "\n";
    std::string description = command.Description;
    size_t start = 0;
    while (start < description.size()) {
      const size_t end = description.find('\n', start);
      text += "      " + description.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return text + kHelpRest;
}

int RunCli(const std::vector<std::string>& arguments, Terminal terminal, std::FILE* out, std::FILE* err,
           std::FILE* in) {
  const CommandLine line = ParseCommandLine(arguments);
  if (!line.Error.empty()) return UsageError(err, line.Error);
  if (line.Help) {
    Write(out, HelpText());
    return Finished(ExitStatus::kSuccess, out, err);
  }
  if (line.Version) {
    Write(out, "zevode-cli (" + WindowTitle(FileVersionString()) + ")\n");
    return Finished(ExitStatus::kSuccess, out, err);
  }
  if (line.Command.empty()) return UsageError(err, "kein Befehl");
  const CommandSpec* command = FindCommand(line.Command);
  if (command == nullptr) return UsageError(err, "unbekannter Befehl '" + line.Command + "'");
  if (const std::string misfit = Misfit(*command, line); !misfit.empty()) return UsageError(err, misfit);

  Environment environment = EnvironmentOfThisProcess();
  if (const std::optional<ExitStatus> refused = ChooseDirectory(line, environment, err)) return ToInt(*refused);
  environment.SimulatorForced = line.Simulator;

  // A report runs to the end without asking, the header box included.
  ConsoleFeedback console({terminal, line.Yes || line.Report, line.Quiet}, err, in);
  Session session(console, environment);
  CliRun run{line, console, session, out};
  return Finished(command->Run(run), out, err);
}

}  // namespace zevode
