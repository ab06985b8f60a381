#include "cli/Cli.h"

#include <array>
#include <cerrno>
#include <optional>

#include "base/FileSystem.h"
#include "base/PathParts.h"
#include "cli/CancelSignal.h"
#include "cli/ChipCommand.h"
#include "cli/ChipLookup.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/RunLog.h"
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

constexpr unsigned kChipOptions = kCommonOptions | kHardwareOptions | kChipOption | kLogOption;

// The commands in the order of the help text.
constexpr std::array kCommands = {
    CommandSpec{"list", "[HERSTELLER]",
                "die Bausteinbibliothek, wie die Auswahllisten sie zeigen: jeder Hersteller\n"
                "mit seinen Bausteinen, oder nur die Bausteine von HERSTELLER",
                0, 1, kCommonOptions, cli::ListCommand},
    CommandSpec{"info", "BAUSTEIN", "die Daten des Bausteins (\"Daten\")", 1, 1, kCommonOptions | kChipOption,
                cli::InfoCommand},
    CommandSpec{"detect", "", "sucht den Brenner an der eingestellten Portadresse", 0, 0,
                kCommonOptions | kHardwareOptions, cli::DetectCommand},
    CommandSpec{"blank", "BAUSTEIN", "Leertest: jedes Byte des Bausteins muss 0xFF sein", 1, 1, kChipOptions,
                cli::BlankCommand},
    CommandSpec{"verify", "BAUSTEIN DATEI",
                "Prüfen: der Baustein gegen DATEI (binär oder HEX, das Format ergibt\n"
                "sich aus dem Inhalt); --report prüft ohne Fragen bis zum Ende und\n"
                "schreibt den Bericht (Anzahl, Bereiche, vermutliche Ursache)",
                2, 2, kChipOptions | kIdCheckSwitch | kReportSwitch, cli::VerifyCommand},
    CommandSpec{"program", "BAUSTEIN DATEI",
                "Brennen: DATEI (binär oder HEX) in den Baustein, danach Prüfen, wenn\n"
                "Verify in KORVEX.INI an ist; --erase löscht vorher, --protect schreibt\n"
                "mit Schreibschutz, --page-write schreibt seitenweise; --repeat brennt\n"
                "eine Serie von Bausteinen (unten)",
                2, 2, kChipOptions | kProgramSwitches | kIdCheckSwitch | kRepeatOptions, cli::ProgramCommand},
    CommandSpec{"erase", "BAUSTEIN",
                "löscht den Baustein, wie Brennen mit \"Baustein löschen\" (nur Bausteine\n"
                "mit Löschzeit)",
                1, 1, kChipOptions | kIdCheckSwitch, cli::EraseCommand},
    CommandSpec{"id", "BAUSTEIN",
                "liest die Kennung (Hersteller- und Bausteincode) des Bausteins im Sockel\n"
                "und vergleicht sie mit der von BAUSTEIN; Exit-Status 1, wenn sie nicht\n"
                "passt",
                1, 1, kChipOptions, cli::IdCommand},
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
    // Answered before a working directory is chosen: no handler.
    CommandSpec{"help", "[BEFEHL]", "diese Hilfe, oder die Hilfe zu BEFEHL (ebenso: BEFEHL --help)", 0, 1, 0, nullptr},
};

// How many commands a misspelt one suggests at most.
constexpr size_t kSuggestedCommands = 3;

constexpr const char* kUsageLine = "Aufruf: zevode-cli [OPTIONEN] BEFEHL [ARGUMENTE]\n";

constexpr const char* kHelpIntroduction =
    "\n"
    "Die Operationen von ZEVode auf der Kommandozeile, mit demselben Ablauf wie im\n"
    "Fenster. Einstellungen (KORVEX.INI, mit [Simulator]) und Bausteinbibliothek\n"
    "(EEP_LIST.CSV) kommen aus dem Arbeitsverzeichnis; KORVEX.INI wird nie\n"
    "geschrieben. Meldungen und Fragen gehen auf die Standardfehlerausgabe.\n"
    "\n"
    "Befehle:\n";

constexpr const char* kChipNameNote =
    "BAUSTEIN ist der Name aus der Bibliothek (AT28C256), oder HERSTELLER/NAME,\n"
    "wenn mehrere Hersteller den Namen führen; -p BAUSTEIN nennt ihn ebenso.\n";

// One option's lines of the help, shown with the commands that accept its
// group (0: every command).
struct OptionHelp {
  unsigned Group;
  const char* Text;
};

constexpr std::array kOptionHelp = {
    OptionHelp{kCommonOptions,
               "  --dir VERZEICHNIS   Arbeitsverzeichnis mit KORVEX.INI und EEP_LIST.CSV\n"
               "                      (sonst das aktuelle Verzeichnis; liegt dort keine der\n"
               "                      beiden Dateien, das eigene Verzeichnis des Benutzers)\n"},
    OptionHelp{kCommonOptions,
               "  --user-dir          das eigene Verzeichnis des Benutzers,\n"
               "                      $XDG_DATA_HOME/zevode (sonst ~/.local/share/zevode),\n"
               "                      beim ersten Mal angelegt, mit einer Kopie der\n"
               "                      mitgelieferten Bausteinliste\n"},
    OptionHelp{kChipOption, "  -p, --chip BAUSTEIN der Baustein, statt ihn als erstes Argument zu nennen\n"},
    OptionHelp{kHardwareOptions, "  --port ADRESSE      Portadresse, hexadezimal (378), statt PortAdress\n"},
    OptionHelp{kHardwareOptions, "  --sim               der simulierte Brenner, gleich was KORVEX.INI sagt\n"},
    OptionHelp{kHardwareOptions, "  -y, --yes           beantwortet die Frage vor der Operation mit OK\n"},
    OptionHelp{kCommonOptions,
               "  -q, --quiet         nur Fehler: keine Zusammenfassung der Frage, keine\n"
               "                      Erfolgsmeldung, kein Fortschrittsbalken\n"},
    OptionHelp{kFormatOption,
               "  -f, --format F      Format der geschriebenen Datei (read, convert): bin,\n"
               "                      intel8, intel32, mcs86, s1, s2, s3, mos, tek (oder\n"
               "                      1 bis 9); über 64 KB nur bin, intel32, mcs86, s2, s3,\n"
               "                      über 1 MB nur bin, intel32, s2, s3, über 16 MB nur\n"
               "                      bin, intel32, s3;\n"
               "                      ohne --format: nach der Endung des Namens (unten),\n"
               "                      sonst DataFormat aus KORVEX.INI\n"},
    OptionHelp{kLogOption, "  --log DATEI         hängt je Baustein eine CSV-Zeile an DATEI an (unten)\n"},
    OptionHelp{kRepeatOptions,
               "  --repeat            program: ein Baustein nach dem anderen (unten)\n"
               "  --max-failures N    program --repeat: Ende nach N fehlerhaften Bausteinen\n"},
    OptionHelp{kSizeOption,
               "  --size N            Größe des Abbilds (convert, sum): dezimal, 0x\n"
               "                      hexadezimal, mit K oder M\n"},
    OptionHelp{kReportSwitch, "  --report            verify: ohne Fragen bis zum Ende, mit Bericht\n"},
    OptionHelp{kFileOption, "  --file DATEI        sum: die Prüfsummen von DATEI statt des Bausteins\n"},
    OptionHelp{kRangeOptions,
               "  --from ADRESSE      dump: ab ADRESSE (dezimal, 0x hexadezimal)\n"
               "  --length N          dump: N Bytes\n"},
    OptionHelp{kProgramSwitches,
               "  --erase, --no-erase\n"
               "                      vor dem Brennen löschen, statt Erase\n"
               "  --verify, --no-verify\n"
               "                      nach dem Brennen prüfen, statt Verify\n"
               "  --protect, --no-protect\n"
               "                      mit Schreibschutz brennen, statt WriteProtection\n"
               "  --page-write, --no-page-write\n"
               "                      seitenweise brennen, statt PageWrite\n"},
    OptionHelp{kFFSaveSwitch,
               "  --ff-save, --no-ff-save\n"
               "                      Leerzellen (0xFF) speichern oder weglassen (read,\n"
               "                      convert), statt FFSave\n"},
    OptionHelp{kIdCheckSwitch,
               "  --id-check, --no-id-check\n"
               "                      vor program, erase und verify die Kennung des\n"
               "                      Bausteins prüfen (ohne Angabe: wie IdCheck, sonst an)\n"},
    OptionHelp{0,
               "  -h, --help          diese Hilfe\n"
               "  --version           die Version\n"},
};

constexpr const char* kFormatByName =
    "Format nach der Endung (read, convert ohne --format; groß oder klein):\n"
    "  .bin .rom .img .raw  bin\n"
    "  .hex .ihx .ihex      intel8, über 64 KB intel32; DataFormat, wenn es\n"
    "                       intel8, intel32 oder mcs86 ist und passt\n"
    "  .s19 .s28 .s37       s1, s2, s3\n"
    "  .srec .mot           s1, über 64 KB s2, über 16 MB s3; DataFormat, wenn\n"
    "                       es s1, s2 oder s3 ist und passt\n"
    "  .mos .tek            mos, tek\n"
    "  jede andere, und -   DataFormat aus KORVEX.INI\n"
    "Ein --format, dem die Endung widerspricht, gilt, mit einer Warnung.\n";

constexpr const char* kLogColumns =
    "Protokoll (--log): je Operation eine ganze Zeile, durch Kommas getrennt;\n"
    "ein Feld mit Komma, Anführungszeichen oder Zeilenende steht in \"...\".\n"
    "Eine neue Datei beginnt mit der Kopfzeile. Die Spalten:\n"
    "  Zeit                UTC, 2026-12-13T14:05:09Z\n"
    "  Befehl              program, verify, read, blank, erase, id\n"
    "  Baustein            der Name aus der Bibliothek\n"
    "  Datei               die Datendatei, wie angegeben (auch -)\n"
    "  CRC32 Datei         CRC-32 der Datei über die Bausteingröße, fehlende\n"
    "                      Zellen als 0xFF (8 Hexziffern)\n"
    "  CRC32 Baustein      CRC-32 des Bausteins, wo er ganz gelesen wurde\n"
    "  Ergebnis            OK, Fehler, Aufruf falsch, kein Brenner, Dateifehler,\n"
    "                      abgebrochen, leer\n"
    "  Status              der Rückgabewert\n"
    "  Erster Unterschied  die erste abweichende Zelle, wie die Meldung sie nennt\n";

constexpr const char* kSeries =
    "Serie (program --repeat): DATEI wird einmal gelesen und geprüft, dann ein\n"
    "Baustein nach dem anderen gebrannt (mit Löschen, Prüfen, Schreibschutz wie\n"
    "eingestellt). Nach jedem zeigt eine Zeile die Zahl der guten und\n"
    "fehlerhaften Bausteine, dann wartet eine Frage auf eine Zeile der\n"
    "Standardeingabe: leer für den nächsten Baustein, q für das Ende (ebenso ihr\n"
    "Ende). Die Frage vor dem ersten Baustein gilt für die ganze Serie. Eine\n"
    "Zusammenfassung schließt sie ab; Rückgabewert 0, wenn alle gut waren, 1\n"
    "sonst. Mit --log bekommt jeder Baustein seine Zeile.\n";

constexpr const char* kHelpEnd =
    "Fragen: die Frage vor einer Operation beantwortet --yes mit OK; sonst wird sie\n"
    "am Terminal gestellt, und ohne Terminal heißt die Antwort Abbrechen. Ein Fehler\n"
    "(Wiederholen/Abbrechen) wird am Terminal gefragt, ohne Terminal endet die\n"
    "Operation beim ersten Fehler. Strg-C wirkt wie \"Abbrechen\": die Operation\n"
    "endet bei der nächsten Einheit und schaltet den Baustein stromlos.\n"
    "\n"
    "Rückgabewerte:\n"
    "  0  Erfolg\n"
    "  1  Unterschiede beim Prüfen, Baustein nicht leer, Fehler beim Programmieren,\n"
    "     falsche Kennung\n"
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

// The command with its arguments, as the help shows it.
std::string CommandLineOf(const CommandSpec& command) {
  return std::string(command.Name) + (*command.Synopsis != '\0' ? " " : "") + command.Synopsis;
}

// Every line of text behind indent.
std::string Indented(const std::string& text, const std::string& indent) {
  std::string indented;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    indented += indent + text.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return indented;
}

void Write(std::FILE* file, const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), file); }

int UsageError(std::FILE* err, const std::string& problem) {
  Write(err, "zevode-cli: " + problem + "\n" + kUsageLine + "Mehr mit: zevode-cli --help\n");
  return ToInt(ExitStatus::kUsage);
}

// A name that is no command, with the commands it may have meant.
int UnknownCommand(std::FILE* err, const std::string& name) {
  std::vector<std::string> names;
  names.reserve(kCommands.size());
  for (const CommandSpec& command : kCommands) names.emplace_back(command.Name);
  const std::vector<std::string> closest = ClosestNames(names, name, kSuggestedCommands);
  std::string problem = "unbekannter Befehl '" + name + "'";
  for (size_t i = 0; i < closest.size(); ++i) problem += (i == 0 ? "\nÄhnliche Befehle: " : ", ") + closest[i];
  return UsageError(err, problem);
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
  for (const CommandSpec& command : kCommands)
    text += "  " + CommandLineOf(command) + "\n" + Indented(command.Description, "      ");
  text += std::string("\n") + kChipNameNote + "\nOptionen:\n";
  for (const OptionHelp& option : kOptionHelp) text += option.Text;
  return text + "\n" + kFormatByName + "\n" + kLogColumns + "\n" + kSeries + "\n" + kHelpEnd;
}

std::string CommandHelpText(const std::string& name) {
  const CommandSpec* command = FindCommand(name);
  if (command == nullptr) return {};
  std::string text =
      "Aufruf: zevode-cli [OPTIONEN] " + CommandLineOf(*command) + "\n\n" + Indented(command->Description, "  ");
  if ((command->Groups & kChipOption) != 0) text += std::string("\n") + kChipNameNote;
  text += "\nOptionen:\n";
  for (const OptionHelp& option : kOptionHelp) {
    if (option.Group == 0 || (option.Group & command->Groups) != 0) text += option.Text;
  }
  if ((command->Groups & kFormatOption) != 0) text += std::string("\n") + kFormatByName;
  if ((command->Groups & kLogOption) != 0) text += std::string("\n") + kLogColumns;
  if ((command->Groups & kRepeatOptions) != 0) text += std::string("\n") + kSeries;
  return text;
}

int RunCli(const std::vector<std::string>& arguments, Terminal terminal, std::FILE* out, std::FILE* err,
           std::FILE* in) {
  CommandLine line = ParseCommandLine(arguments);
  if (!line.Error.empty()) return UsageError(err, line.Error);
  if (line.Help && line.Command.empty()) {
    Write(out, HelpText());
    return Finished(ExitStatus::kSuccess, out, err);
  }
  if (line.Version) {
    Write(out, "zevode-cli (" + WindowTitle(FileVersionString()) + ")\n");
    return Finished(ExitStatus::kSuccess, out, err);
  }
  if (line.Command.empty()) return UsageError(err, "kein Befehl");
  const CommandSpec* command = FindCommand(line.Command);
  if (command == nullptr) return UnknownCommand(err, line.Command);
  if (line.Help) {
    Write(out, CommandHelpText(command->Name));
    return Finished(ExitStatus::kSuccess, out, err);
  }
  // -p names the chip that the command otherwise takes as its first argument.
  if (!line.Chip.empty() && (command->Groups & kChipOption) != 0)
    line.Arguments.insert(line.Arguments.begin(), line.Chip);
  if (const std::string misfit = Misfit(*command, line); !misfit.empty()) return UsageError(err, misfit);
  if (command->Run == nullptr) {
    if (line.Arguments.empty()) {
      Write(out, HelpText());
    } else if (FindCommand(line.Arguments[0]) == nullptr) {
      return UnknownCommand(err, line.Arguments[0]);
    } else {
      Write(out, CommandHelpText(line.Arguments[0]));
    }
    return Finished(ExitStatus::kSuccess, out, err);
  }

  Environment environment = EnvironmentOfThisProcess();
  if (const std::optional<ExitStatus> refused = ChooseDirectory(line, environment, err)) return ToInt(*refused);
  environment.SimulatorForced = line.Simulator;

  // A report runs to the end without asking, the header box included.
  ConsoleFeedback console({terminal, line.Yes || line.Report, line.Quiet}, err, in);
  Session session(console, environment);
  CliRun run{line, console, session, out};
  run.In = in;
  const RunLog log(line.LogFile);
  if (!line.LogFile.empty()) {
    if (const int error = log.Open(); error != 0) {
      ShowFileError(session, log.Path(), error);
      return Finished(ExitStatus::kFileError, out, err);
    }
    run.Log = &log;
  }
  const ExitStatus status = command->Run(run);
  return Finished(run.Facts.Written ? status : LogOperation(run, status), out, err);
}

}  // namespace zevode
