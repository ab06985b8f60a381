// Help per command, suggestions for a misspelt command and -p/--chip,
// through the real zevode-cli.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "cli/Cli.h"

namespace zevode {

namespace {

const std::string kUsageTail = "Aufruf: zevode-cli [OPTIONEN] BEFEHL [ARGUMENTE]\nMehr mit: zevode-cli --help\n";

const std::string kEraseHelp =
    "Aufruf: zevode-cli [OPTIONEN] erase BAUSTEIN\n"
    "\n"
    "  löscht den Baustein, wie Brennen mit \"Baustein löschen\" (nur Bausteine\n"
    "  mit Löschzeit)\n"
    "\n"
    "BAUSTEIN ist der Name aus der Bibliothek (AT28C256), oder HERSTELLER/NAME,\n"
    "wenn mehrere Hersteller den Namen führen; -p BAUSTEIN nennt ihn ebenso.\n"
    "\n"
    "Optionen:\n"
    "  --dir VERZEICHNIS   Arbeitsverzeichnis mit KORVEX.INI und EEP_LIST.CSV\n"
    "                      (sonst das aktuelle Verzeichnis; liegt dort keine der\n"
    "                      beiden Dateien, das eigene Verzeichnis des Benutzers)\n"
    "  --user-dir          das eigene Verzeichnis des Benutzers,\n"
    "                      $XDG_DATA_HOME/zevode (sonst ~/.local/share/zevode),\n"
    "                      beim ersten Mal angelegt, mit einer Kopie der\n"
    "                      mitgelieferten Bausteinliste\n"
    "  -p, --chip BAUSTEIN der Baustein, statt ihn als erstes Argument zu nennen\n"
    "  --port ADRESSE      Portadresse, hexadezimal (378), statt PortAdress\n"
    "  --sim               der simulierte Brenner, gleich was KORVEX.INI sagt\n"
    "  -y, --yes           beantwortet die Frage vor der Operation mit OK\n"
    "  -q, --quiet         nur Fehler: keine Zusammenfassung der Frage, keine\n"
    "                      Erfolgsmeldung, kein Fortschrittsbalken\n"
    "  --log DATEI         hängt je Baustein eine CSV-Zeile an DATEI an (unten)\n"
    "  --id-check, --no-id-check\n"
    "                      vor program, erase und verify die Kennung des\n"
    "                      Bausteins prüfen (ohne Angabe: wie IdCheck, sonst an)\n"
    "  -h, --help          diese Hilfe\n"
    "  --version           die Version\n"
    "\n"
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

TEST(CliHelpTest, EachCommandHasItsOwnHelp) {
  CliFixture f;
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      {{"erase", "--help"}, kEraseHelp},
      {{"help", "erase"}, kEraseHelp},
      {{"-h", "erase", "TINY64"}, kEraseHelp},
      {{"help"}, HelpText()},
      {{"--help"}, HelpText()},
      {{"help", "--help"}, CommandHelpText("help")},
      {{"convert", "--help"}, CommandHelpText("convert")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err, "");
  }
  // A command's help lists the options it takes and no other.
  struct Options {
    const char* command;
    std::vector<const char*> shown;
    std::vector<const char*> left;
  };
  const Options options[] = {
      {"list",
       {"--dir", "--user-dir", "--quiet", "--help"},
       {"--chip", "--port", "--format", "--erase", "BAUSTEIN ist", "--log"}},
      {"read",
       {"--chip", "--port", "--format", "--ff-save", "\n  .s19 .s28 .s37       s1, s2, s3\n"},
       {"--size", "--erase"}},
      {"convert",
       {"--format", "--size", "--ff-save", "Format nach der Endung"},
       {"--chip", "--port", "--yes", "--verify"}},
      {"program",
       {"--chip", "--erase", "--no-verify", "--page-write", "--log", "CRC32 Datei"},
       {"--format", "--size", "--ff-save"}},
  };
  for (const Options& o : options) {
    SCOPED_TRACE(o.command);
    const std::string help = CommandHelpText(o.command);
    EXPECT_EQ(help.rfind(std::string("Aufruf: zevode-cli [OPTIONEN] ") + o.command + " ", 0), 0u) << help;
    for (const char* text : o.shown) EXPECT_NE(help.find(text), std::string::npos) << text;
    for (const char* text : o.left) EXPECT_EQ(help.find(text), std::string::npos) << text;
  }
}

TEST(CliHelpTest, AMisspeltCommandGetsTheClosestNames) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"raed", "TINY64", "x.bin"}, "zevode-cli: unbekannter Befehl 'raed'\nÄhnliche Befehle: read\n"},
      {{"porgram"}, "zevode-cli: unbekannter Befehl 'porgram'\nÄhnliche Befehle: program\n"},
      {{"Verify", "--help"}, "zevode-cli: unbekannter Befehl 'Verify'\nÄhnliche Befehle: verify\n"},
      {{"help", "lst"}, "zevode-cli: unbekannter Befehl 'lst'\nÄhnliche Befehle: list\n"},
      {{"burn", "TINY64"}, "zevode-cli: unbekannter Befehl 'burn'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    CliFixture f;
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, c.err + kUsageTail);
    EXPECT_EQ(result.Out, "");
  }
}

TEST(CliHelpTest, DashPNamesTheChip) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
  };
  const std::string blank = std::string(kTinyBlankSummary) + "Baustein ist leer\n";
  const Case cases[] = {
      {{"-p", "TINY64", "-y", "blank"}, 0, blank},
      {{"blank", "--chip", "TINY64", "-y"}, 0, blank},
      {{"blank", "--chip=Other/TWIN", "-y"}, 0, "TWIN, EEPROM Leertest, Anzahl Bytes: 64 (0x40)\nBaustein ist leer\n"},
      {{"-p", "TINY64", "verify", "-y", "same.bin"},
       0,
       "TINY64, EEPROM prüfen (BIN), Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), "
       "CRC-32 0x0F6187BA, Summe 0x3FC0\n"  // 64 bytes of 0xFF, zlib.crc32
       "Keine Fehler beim Prüfen !\n"},
      {{"blank", "-p", "TINY64", "TINY64"}, 2, "zevode-cli: zu viele Argumente für 'blank'\n" + kUsageTail},
      {{"list", "-p", "TINY64"}, 2, "zevode-cli: Option passt nicht zu 'list'\n" + kUsageTail},
      {{"convert", "-p", "TINY64", "a", "b"}, 2, "zevode-cli: Option passt nicht zu 'convert'\n" + kUsageTail},
      {{"blank", "-p", ""}, 2, "zevode-cli: --chip braucht einen Baustein\n" + kUsageTail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
    CliFixture f;
    f.dir.Write("same.bin", std::string(64, '\xFF'));
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
  }
}

}  // namespace

}  // namespace zevode
